/*
 * Carries a turn's two orientations to listeners; the inherited clone() copies both when an
 * already dispatched event is sent again.
 */
#pragma once

#include "platform/display/StageOrientation.h"
#include "platform/events/Event.h"

namespace platform {

// "orientationChanging" (cancelable, before the stage turns) and "orientationChange" (after).
class StageOrientationEvent : public EventOf<StageOrientationEvent> {
  public:
    static constexpr const char* ORIENTATION_CHANGING = "orientationChanging";
    static constexpr const char* ORIENTATION_CHANGE = "orientationChange";

    // The false is the bubbles flag, so ancestors can hear this event only through capture
    // listeners. Without cancelable, preventDefault() has no effect.
    StageOrientationEvent(std::string type, StageOrientation before, StageOrientation after, bool cancelable)
        : EventOf(std::move(type), false, cancelable), beforeOrientation(before), afterOrientation(after) {}

    StageOrientation beforeOrientation;
    StageOrientation afterOrientation;
};

}  // namespace platform
