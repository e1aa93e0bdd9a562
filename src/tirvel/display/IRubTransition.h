#pragma once

#include "platform/events/EventDispatcher.h"

namespace tirvel::display {

// How a screen comes in and goes out. A transition is made with the screen's display container
// and reports through RubTransitionEvent notifications sent from itself.
class IRubTransition : public platform::EventDispatcher {
  public:
    virtual void doOpen() = 0;
    virtual void doClose() = 0;
};

}  // namespace tirvel::display
