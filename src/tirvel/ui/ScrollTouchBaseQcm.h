#pragma once

#include <memory>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "src/tirvel/ui/ScrollLimits.h"

namespace tirvel::ui {

class ScrollTouchCore;

// The vertical touch scroller of the quiz views. It withholds the release of every drag (unless
// it lets presses through), and its switch also attaches to or detaches from the stage at once,
// so switching it off drops a drag in progress.
class ScrollTouchBaseQcm {
  public:
    static constexpr const char* ON_CHANGE = "onChange";

    ScrollTouchBaseQcm(platform::DisplayObjectPtr pMcToScroll, double pHeightVisi, double pBaseY = 0,
                       std::optional<LimitMouseDown> pLimitDown = std::nullopt, bool pNoEffect = false,
                       bool pDontStopPropagation = false);

    void goUp(double pDest = -10000, bool pNewBase = false, bool pNoEffect = false);
    void setYLimit(double pYmin, double pYmax);
    void updateHeightVisible(double pH);
    void setLimitMouse(const LimitMouseDown& pOb);
    // True listens to the stage again (when the content is on it); false stops listening at
    // once, drops a drag in progress without a glide and ignores presses until switched on.
    void setEnable(bool pEnable);

    const std::shared_ptr<ScrollTouchCore>& core() const { return _core; }

  private:
    std::shared_ptr<ScrollTouchCore> _core;
};

}  // namespace tirvel::ui
