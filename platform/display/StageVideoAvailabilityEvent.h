#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform {

// The stage's answer to whether a hardware video plane can be used: sent on the stage, on a
// later turn of the loop, whenever a first listener for it is added.
class StageVideoAvailabilityEvent : public EventOf<StageVideoAvailabilityEvent> {
  public:
    static constexpr const char* STAGE_VIDEO_AVAILABILITY = "stageVideoAvailability";
    static constexpr const char* AVAILABLE = "available";
    static constexpr const char* UNAVAILABLE = "unavailable";

    explicit StageVideoAvailabilityEvent(bool available)
        : EventOf(STAGE_VIDEO_AVAILABILITY), availability(available ? AVAILABLE : UNAVAILABLE) {}

    bool available() const { return availability == AVAILABLE; }

    std::string availability;
};

}  // namespace platform
