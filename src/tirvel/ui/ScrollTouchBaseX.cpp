#include "src/tirvel/ui/ScrollTouchBaseX.h"

#include "src/tirvel/ui/ScrollTouchCore.h"

namespace tirvel::ui {

ScrollTouchBaseX::ScrollTouchBaseX(platform::DisplayObjectPtr pMcToScroll, double pWidthVisible,
                                   double pBaseX, std::optional<LimitMouseDown> pLimitMouseDown) {
    ScrollTouchRules rules;
    rules.axis = ScrollAxis::X;
    rules.glideEnd = 0.2;
    rules.latency = &ScrollTouchBaseX::latency;
    _core = ScrollTouchCore::create(
        {std::move(pMcToScroll), pWidthVisible, pBaseX, std::move(pLimitMouseDown)}, rules);
}

void ScrollTouchBaseX::goUp() {
    _core->goUp(ScrollTouchCore::KEEP_BASE, false, false);
}

void ScrollTouchBaseX::updateWidthVisible(double pW) {
    _core->setVisible(pW);
}

void ScrollTouchBaseX::setLimitMouse(const LimitMouseDown& pOb) {
    _core->setLimitMouse(pOb);
}

std::optional<double> ScrollTouchBaseX::currentPos() const {
    return _core->currentPos();
}

}  // namespace tirvel::ui
