#pragma once

#include "platform/events/Event.h"

namespace platform {

class TimerEvent : public EventOf<TimerEvent> {
  public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(std::string type) : EventOf(std::move(type)) {}
};

}  // namespace platform
