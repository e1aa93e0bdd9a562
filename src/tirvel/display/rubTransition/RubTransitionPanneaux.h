#pragma once

#include "src/tirvel/display/rubTransition/RubTransitionSlide.h"

namespace tirvel::display::rubTransition {

// The slide of the road-sign screens: by the application width, with the screen clipped to the
// stage's size while it moves, so that its wide content never shows beside it. Off the stage
// the clip takes the application size instead.
class RubTransitionPanneaux : public RubTransitionSlide {
  public:
    static constexpr const char* CLASS_NAME = "tirvel.display.rubTransition.RubTransitionPanneaux";

    explicit RubTransitionPanneaux(platform::DisplayObjectContainer& pScreen) : RubTransitionSlide(pScreen) {}

  protected:
    double distance() const override;
    void slideStarting() override;
    void openEnded() override { removeClip(); }
    void closeEnded() override { removeClip(); }

  private:
    void removeClip();
};

}  // namespace tirvel::display::rubTransition
