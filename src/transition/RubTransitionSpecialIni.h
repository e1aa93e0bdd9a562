#pragma once

#include <memory>

#include "platform/tween/Tween.h"
#include "src/tirvel/display/rubTransition/RubTransitionBase.h"

namespace transition {

// The profile picker's transition: it opens by sliding from wherever it stands back to 0 (in
// place the first time, from the left after a close) and always leaves to the left, whatever
// the direction of the move. Its close is always animated and lets the incoming screen start
// first.
class RubTransitionSpecialIni : public tirvel::display::rubTransition::RubTransitionBase {
  public:
    static constexpr const char* CLASS_NAME = "transition.RubTransitionSpecialIni";
    static constexpr double SECONDS = 0.3;

    explicit RubTransitionSpecialIni(platform::DisplayObjectContainer& pScreen)
        : RubTransitionBase(pScreen) {}

    void doOpen() override;
    void doClose() override;

  private:
    void start(double toX, const char* endNotice);
};

}  // namespace transition
