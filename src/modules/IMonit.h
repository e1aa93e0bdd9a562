#pragma once

#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"

namespace platform {
class Event;
}  // namespace platform

namespace modules {

// The message-to-instructor panel, a library clip the loop adds to the quiz container. Sends
// "ON_SENDMESS_PRESSED" (a MonitEvent with the learner's text) and may send "affNormal", on
// events().
class IMonit {
  public:
    static constexpr const char* ON_SENDMESS_PRESSED = "ON_SENDMESS_PRESSED";

    virtual ~IMonit() = default;

    virtual platform::EventDispatcher& events() = 0;
    // The panel's clip, for the loop to add, hide and show.
    virtual platform::DisplayObjectPtr display() = 0;

    virtual void setType(const std::string& pMode) = 0;
    // Brings the panel to the top of its parent and shows it.
    virtual void openMonit(platform::Event* pEvent = nullptr) = 0;
    // The outcome of a send: confirmation (closing after 3000 ms) or the error frame.
    virtual void onResult(bool pSent) = 0;
};

}  // namespace modules
