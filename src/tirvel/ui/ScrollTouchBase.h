#pragma once

#include <memory>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"
#include "src/tirvel/ui/ScrollLimits.h"

namespace tirvel::ui {

class ScrollTouchCore;

// The vertical touch scroller of the list screens and panels. It is not a display object: it
// listens to the pointer on the stage and moves its content's y. Clipping the content to the
// viewport is the creator's job.
//
// Dropping this object does not stop the scroller: it goes on working for as long as its
// content lives (it only stops announcing "onChange").
class ScrollTouchBase : public platform::EventDispatcher {
  public:
    static constexpr const char* ON_CHANGE = "onChange";
    // Milliseconds a drag must last for its release to be kept from the items under the finger.
    static inline int latency = 0;

    // The latency of both touch scrollers for the device family: 50 on iOS; elsewhere 600 in
    // the handset layout and 400 in the tablet layout.
    static void setLatencyForDevice(bool pIsIOS, bool pTabletLayout);

    ScrollTouchBase(platform::DisplayObjectPtr pMcToScroll, double pHeightVisi, double pBaseY = 0,
                    std::optional<LimitMouseDown> pLimitDown = std::nullopt, bool pNoEffect = false,
                    bool pDontStopPropagation = false);
    ~ScrollTouchBase() override;
    ScrollTouchBase(const ScrollTouchBase&) = delete;
    ScrollTouchBase& operator=(const ScrollTouchBase&) = delete;

    // Moves the content to pDest (the base when -10000): at once with pNoEffect, otherwise by
    // a glide with divisor 2. With pNewBase, pDest becomes the base.
    void goUp(double pDest = -10000, bool pNewBase = false, bool pNoEffect = false);
    // Clamps the content's y during a drag; -1 is no bound.
    void setYLimit(double pYmin, double pYmax);
    // Takes effect at the next release.
    void updateHeightVisible(double pH);
    void setNewYBase(double pYBase);
    void setLimitMouse(const LimitMouseDown& pOb);
    // False: new presses are ignored; a drag in progress still runs to its release.
    void setEnable(bool pEnable);

    // The content's y as last set by a drag move or a glide step; empty until then.
    std::optional<double> currentPos() const;

    const std::shared_ptr<ScrollTouchCore>& core() const { return _core; }

  private:
    std::shared_ptr<ScrollTouchCore> _core;
};

}  // namespace tirvel::ui
