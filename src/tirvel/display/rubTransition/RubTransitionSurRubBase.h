#pragma once

#include <memory>

#include "platform/tween/Tween.h"
#include "src/tirvel/display/rubTransition/RubTransitionBase.h"

namespace tirvel::display::rubTransition {

// The over-layer's rise: one vertical tween from 480 px below the rest position up to it, played
// forwards to open and backwards to close. A close before the rise has rendered a frame is
// immediate and leaves the layer where it is.
class RubTransitionSurRubBase : public RubTransitionBase {
  public:
    static constexpr const char* CLASS_NAME = "tirvel.display.rubTransition.RubTransitionSurRubBase";
    static constexpr double DROP = 480;
    static constexpr double SECONDS = 0.3;

    explicit RubTransitionSurRubBase(platform::DisplayObjectContainer& pScreen);

    void doOpen() override;
    void doClose() override;

    // The rise has rendered a frame since the last close.
    bool firtIni() const { return _firtIni; }

  private:
    // The one tween, made on first use (the screen is not yet shared while it is constructed).
    std::shared_ptr<platform::Tween> tween();
    // While the tween runs the tween engine holds it (and it holds the screen); holding it here
    // too would tie the screen to itself, so it is only kept while it is idle.
    void park(const std::shared_ptr<platform::Tween>& tween);
    void closeStep();

    bool _firtIni = false;
    bool _watching = false;
    std::weak_ptr<platform::Tween> _tween;
    std::shared_ptr<platform::Tween> _parked;
};

}  // namespace tirvel::display::rubTransition
