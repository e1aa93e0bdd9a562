#pragma once

#include "platform/data/Value.h"
#include "platform/events/Event.h"

namespace platform {

// The value a remote call answered with.
class RemotingResultEvent : public EventOf<RemotingResultEvent> {
  public:
    static constexpr const char* RESULT = "result";

    explicit RemotingResultEvent(Value value) : EventOf(RESULT), result(std::move(value)) {}

    Value result;
};

}  // namespace platform
