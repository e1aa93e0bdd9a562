#pragma once

#include "src/tirvel/display/rubTransition/RubTransitionBase.h"

namespace tirvel::display::rubTransition {

// No movement: the screen is open, or gone, as soon as it is asked.
class RubTransitionNull : public RubTransitionBase {
  public:
    static constexpr const char* CLASS_NAME = "tirvel.display.rubTransition.RubTransitionNull";

    explicit RubTransitionNull(platform::DisplayObjectContainer& pScreen) : RubTransitionBase(pScreen) {}

    void doOpen() override;
    // Go-next, then close-finished, both before it returns.
    void doClose() override;
};

}  // namespace tirvel::display::rubTransition
