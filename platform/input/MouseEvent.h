#pragma once

#include "platform/events/Event.h"

namespace platform {

class DisplayObject;

// Pointer events. The mouse and the first finger make one pointer. They bubble, except the
// roll-over and roll-out notices.
class MouseEvent : public EventOf<MouseEvent> {
  public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";

    explicit MouseEvent(std::string type, bool bubbles = true) : EventOf(std::move(type), bubbles, false) {}

    double stageX = 0;
    double stageY = 0;
    // In the target's own coordinates.
    double localX = 0;
    double localY = 0;
    bool buttonDown = false;
    int delta = 0;
    bool ctrlKey = false;
    bool shiftKey = false;
    bool altKey = false;
    // The object the pointer came from or went to, for over and out notices.
    DisplayObject* relatedObject = nullptr;
};

}  // namespace platform
