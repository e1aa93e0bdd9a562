#pragma once

#include "src/tirvel/display/rubTransition/RubTransitionSlide.h"

namespace transition {

// The application's usual screen slide: by the application width.
class transiAppBase : public tirvel::display::rubTransition::RubTransitionSlide {
  public:
    static constexpr const char* CLASS_NAME = "transition.transiAppBase";

    explicit transiAppBase(platform::DisplayObjectContainer& pScreen) : RubTransitionSlide(pScreen) {}

  protected:
    double distance() const override;
};

}  // namespace transition
