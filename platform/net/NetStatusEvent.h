#pragma once

#include <string>

#include "platform/events/Event.h"

namespace platform {

// A change in the state of a remoting connection; a failed call reports
// code "NetConnection.Call.Failed" at level "error", with what failed in description.
class NetStatusEvent : public EventOf<NetStatusEvent> {
  public:
    static constexpr const char* NET_STATUS = "netStatus";
    static constexpr const char* CALL_FAILED = "NetConnection.Call.Failed";

    NetStatusEvent(std::string statusCode, std::string statusLevel, std::string text)
        : EventOf(NET_STATUS),
          code(std::move(statusCode)),
          level(std::move(statusLevel)),
          description(std::move(text)) {}

    std::string code;
    std::string level;
    std::string description;
};

}  // namespace platform
