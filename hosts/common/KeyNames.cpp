#include "hosts/common/KeyNames.h"

#include <cctype>

#include "platform/input/KeyboardEvent.h"

namespace hosts {

std::optional<KeyPress> keyNamed(const std::string& name) {
    using namespace platform;
    if (name == "back")
        return KeyPress{Keyboard::BACK, 0};
    if (name == "enter")
        return KeyPress{Keyboard::ENTER, 13};
    if (name == "backspace")
        return KeyPress{Keyboard::BACKSPACE, 8};
    if (name == "escape")
        return KeyPress{Keyboard::ESCAPE, 27};
    if (name == "left")
        return KeyPress{Keyboard::LEFT, 0};
    if (name == "right")
        return KeyPress{Keyboard::RIGHT, 0};
    if (name == "up")
        return KeyPress{Keyboard::UP, 0};
    if (name == "down")
        return KeyPress{Keyboard::DOWN, 0};
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        return KeyPress{static_cast<uint32_t>(std::toupper(c)), c};
    }
    return std::nullopt;
}

}  // namespace hosts
