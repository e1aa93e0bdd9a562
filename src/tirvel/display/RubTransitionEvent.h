#pragma once

#include <any>
#include <string>

#include "platform/events/Event.h"

namespace tirvel::display {

// What a transition reports about its screen; never bubbles, never cancelable.
class RubTransitionEvent : public platform::EventOf<RubTransitionEvent> {
  public:
    // The closing screen has begun to leave: its container may open the incoming screen.
    static constexpr const char* ON_GONEXTRQT = "rubTransitionE_goNext";
    // The closing screen is gone: its container may take it off the display.
    static constexpr const char* ON_CLOSEFINISHED = "rubTransitionE_closeFinished";
    // The opening transition has ended.
    static constexpr const char* ON_OPENFINISHED = "rubTransitionE_openFinished";

    explicit RubTransitionEvent(std::string type, std::any data = {})
        : EventOf(std::move(type), std::move(data), false, false) {}
};

}  // namespace tirvel::display
