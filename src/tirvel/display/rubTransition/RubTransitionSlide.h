#pragma once

#include <memory>

#include "platform/tween/Tween.h"
#include "src/tirvel/display/rubTransition/RubTransitionBase.h"

namespace tirvel::display::rubTransition {

// The sideways slide that most screens use. Opening, the screen comes in from the right (from
// the left on a back move) in 0.4 s; closing, it leaves the other way in 0.3 s and lets the
// incoming screen start at once. A close before the opening slide has rendered a frame is
// immediate. The end of a close clears the navigation's back-move flag.
class RubTransitionSlide : public RubTransitionBase {
  public:
    static constexpr double OPEN_SECONDS = 0.4;
    static constexpr double CLOSE_SECONDS = 0.3;

    void doOpen() override;
    void doClose() override;

    // The last opening slide has rendered a frame since the last close finished.
    bool firtIni() const { return _firtIni; }

  protected:
    explicit RubTransitionSlide(platform::DisplayObjectContainer& pScreen) : RubTransitionBase(pScreen) {}

    // How far the screen slides, read at each call.
    virtual double distance() const = 0;
    // Told when a slide starts (an opening, or an animated close) and when an opening or a close
    // has ended, for the members that clip the screen while it moves.
    virtual void slideStarting() {}
    virtual void openEnded() {}
    virtual void closeEnded() {}

  private:
    void closeEnd();

    bool _firtIni = false;
    std::weak_ptr<platform::Tween> _tween;
};

}  // namespace tirvel::display::rubTransition
