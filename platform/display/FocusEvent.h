#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace platform {

class DisplayObject;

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

}  // namespace platform
