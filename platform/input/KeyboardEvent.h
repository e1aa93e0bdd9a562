#pragma once

#include <cstdint>

#include "platform/events/Event.h"

namespace platform {

// Key presses, sent to the focused object (or the stage) and bubbling up to the stage.
class KeyboardEvent : public EventOf<KeyboardEvent> {
  public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, uint32_t keyCode, uint32_t charCode)
        : EventOf(std::move(type), true, true), keyCode(keyCode), charCode(charCode) {}

    uint32_t keyCode;
    uint32_t charCode;
    bool ctrlKey = false;
    bool shiftKey = false;
    bool altKey = false;
};

// Key codes the application tests.
namespace Keyboard {
constexpr uint32_t BACKSPACE = 8;
constexpr uint32_t ENTER = 13;
constexpr uint32_t ESCAPE = 27;
constexpr uint32_t LEFT = 37;
constexpr uint32_t UP = 38;
constexpr uint32_t RIGHT = 39;
constexpr uint32_t DOWN = 40;
constexpr uint32_t A = 65;
constexpr uint32_t B = 66;
constexpr uint32_t C = 67;
constexpr uint32_t D = 68;
// The hardware Back key of phones.
constexpr uint32_t BACK = 16777238;
constexpr uint32_t MENU = 16777234;
constexpr uint32_t SEARCH = 16777247;
}  // namespace Keyboard

}  // namespace platform
