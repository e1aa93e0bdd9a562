#pragma once

#include <memory>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "src/tirvel/ui/ScrollLimits.h"

namespace tirvel::ui {

class ScrollTouchCore;

// The horizontal touch scroller (a strip of tabs): it moves its content's x. Every press in
// its zone is taken and goes no further; it always glides at the release and has no drag clamp
// and no switch. Like the vertical one, it works on after this object is dropped.
class ScrollTouchBaseX {
  public:
    // Milliseconds a drag must last for its release to be kept from the items under the finger.
    static inline int latency = 0;

    ScrollTouchBaseX(platform::DisplayObjectPtr pMcToScroll, double pWidthVisible, double pBaseX = 0,
                     std::optional<LimitMouseDown> pLimitMouseDown = std::nullopt);

    // Glides back to the base with divisor 2.
    void goUp();
    // Takes effect at the next release.
    void updateWidthVisible(double pW);
    void setLimitMouse(const LimitMouseDown& pOb);

    // The content's x as last set by a drag move or a glide step; empty until then.
    std::optional<double> currentPos() const;

    const std::shared_ptr<ScrollTouchCore>& core() const { return _core; }

  private:
    std::shared_ptr<ScrollTouchCore> _core;
};

}  // namespace tirvel::ui
