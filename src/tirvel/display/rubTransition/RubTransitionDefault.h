#pragma once

#include "src/tirvel/display/rubTransition/RubTransitionSlide.h"

namespace tirvel::display::rubTransition {

// The slide of any screen whose node names no transition: a fixed 320 px.
class RubTransitionDefault : public RubTransitionSlide {
  public:
    static constexpr const char* CLASS_NAME = "tirvel.display.rubTransition.RubTransitionDefault";
    static constexpr double DISTANCE = 320;

    explicit RubTransitionDefault(platform::DisplayObjectContainer& pScreen) : RubTransitionSlide(pScreen) {}

  protected:
    double distance() const override { return DISTANCE; }
};

}  // namespace tirvel::display::rubTransition
