#pragma once

#include <string>

#include "platform/data/Value.h"
#include "platform/events/Event.h"

namespace platform {

// The service answered a call with a fault.
class RemotingFaultEvent : public EventOf<RemotingFaultEvent> {
  public:
    static constexpr const char* FAULT = "fault";

    RemotingFaultEvent(std::string text, Value value)
        : EventOf(FAULT), description(std::move(text)), fault(std::move(value)) {}

    // The fault's description, as the service gave it.
    std::string description;
    // The whole fault value (an object with its code and details, as the service sent it).
    Value fault;
};

}  // namespace platform
