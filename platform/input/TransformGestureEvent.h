#pragma once

#include "platform/events/Event.h"

namespace platform {

enum class GesturePhase { Begin, Update, End, All };

inline const char* gesturePhaseName(GesturePhase p) {
    switch (p) {
        case GesturePhase::Begin:
            return "begin";
        case GesturePhase::Update:
            return "update";
        case GesturePhase::End:
            return "end";
        case GesturePhase::All:
            break;
    }
    return "all";
}

// Two-finger gestures: "gestureZoom" carries the scale step since the previous event and the
// point between the fingers; "gesturePan" the offset.
class TransformGestureEvent : public EventOf<TransformGestureEvent> {
  public:
    static constexpr const char* GESTURE_ZOOM = "gestureZoom";
    static constexpr const char* GESTURE_PAN = "gesturePan";

    TransformGestureEvent(std::string type, GesturePhase phase)
        : EventOf(std::move(type), true, true), phase(phase) {}

    GesturePhase phase;
    double scaleX = 1;
    double scaleY = 1;
    double offsetX = 0;
    double offsetY = 0;
    double stageX = 0;
    double stageY = 0;
    double localX = 0;
    double localY = 0;
};

}  // namespace platform
