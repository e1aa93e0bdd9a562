#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hosts {

struct KeyPress {
    uint32_t keyCode;
    uint32_t charCode;
};

// "back", "enter", "backspace", "escape", "left", "right", "up", "down", a single letter or digit.
std::optional<KeyPress> keyNamed(const std::string& name);

}  // namespace hosts
