#pragma once

#include <string>

#include "platform/events/Event.h"

namespace modules::events {

// The event of the message-to-instructor panel: plain, never bubbling, not cancellable. A send
// request carries the learner's text in mess; the focus events carry none.
class MonitEvent : public platform::EventOf<MonitEvent> {
  public:
    static constexpr const char* ON_SENDMESS_PRESSED = "ON_SENDMESS_PRESSED";
    static constexpr const char* ON_GET_FOCUS = "ON_GET_FOCUS";
    static constexpr const char* ON_LOST_FOCUS = "ON_LOST_FOCUS";

    explicit MonitEvent(std::string pType, std::string pMess = {})
        : EventOf(std::move(pType), false, false), mess(std::move(pMess)) {}

    std::string mess;
};

}  // namespace modules::events
