#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace platform {

class DisplayObject;
class Stage;

// Sent to an object when it gains or loses the keyboard focus; bubbles.
class FocusEvent : public EventOf<FocusEvent> {
  public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

    FocusEvent(std::string type, std::weak_ptr<DisplayObject> related = {})
        : EventOf(std::move(type), true, false), relatedObject(std::move(related)) {}

    // The object losing the focus (for focusIn) or gaining it (for focusOut).
    std::weak_ptr<DisplayObject> relatedObject;
};

// Gives the keyboard focus to `target` (null: the stage) and sends focusOut to the object that
// had it, then focusIn to the new one. Nothing is sent when the focus does not move.
void moveFocus(Stage& stage, const std::shared_ptr<DisplayObject>& target);

}  // namespace platform
