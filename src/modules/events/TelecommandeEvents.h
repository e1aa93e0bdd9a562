#pragma once

#include <string>

#include "platform/events/Event.h"

namespace modules::events {

// An event of the classroom keypad, without payload; nothing sends it today.
class TelecommandeEvents : public platform::EventOf<TelecommandeEvents> {
  public:
    explicit TelecommandeEvents(std::string pType, bool pBubbles = false, bool pCancelable = false)
        : EventOf(std::move(pType), pBubbles, pCancelable) {}

    std::string toString() const { return "[TelecommandeEvents type=\"" + type() + "\"]"; }
};

}  // namespace modules::events
