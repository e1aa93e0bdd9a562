#include "src/tirvel/ui/ScrollTouchBase.h"

#include "src/tirvel/ui/ScrollTouchBaseX.h"
#include "src/tirvel/ui/ScrollTouchCore.h"

namespace tirvel::ui {

void ScrollTouchBase::setLatencyForDevice(bool pIsIOS, bool pTabletLayout) {
    int value = pIsIOS ? 50 : (pTabletLayout ? 400 : 600);
    ScrollTouchBase::latency = value;
    ScrollTouchBaseX::latency = value;
}

ScrollTouchBase::ScrollTouchBase(platform::DisplayObjectPtr pMcToScroll, double pHeightVisi, double pBaseY,
                                 std::optional<LimitMouseDown> pLimitDown, bool pNoEffect,
                                 bool pDontStopPropagation) {
    ScrollTouchRules rules;
    rules.axis = ScrollAxis::Y;
    rules.glideEnd = 0.4;
    rules.latency = &ScrollTouchBase::latency;
    _core = ScrollTouchCore::create(
        {std::move(pMcToScroll), pHeightVisi, pBaseY, std::move(pLimitDown), pNoEffect, pDontStopPropagation},
        rules);
    std::weak_ptr<void> life = lifeToken();
    _core->setOnChange([this, life] {
        if (!life.expired()) {
            dispatchEvent(ON_CHANGE);
        }
    });
}

ScrollTouchBase::~ScrollTouchBase() {
    _core->setOnChange(nullptr);
}

void ScrollTouchBase::goUp(double pDest, bool pNewBase, bool pNoEffect) {
    _core->goUp(pDest, pNewBase, pNoEffect);
}

void ScrollTouchBase::setYLimit(double pYmin, double pYmax) {
    _core->setLimit({pYmin, pYmax});
}

void ScrollTouchBase::updateHeightVisible(double pH) {
    _core->setVisible(pH);
}

void ScrollTouchBase::setNewYBase(double pYBase) {
    _core->setBase(pYBase);
}

void ScrollTouchBase::setLimitMouse(const LimitMouseDown& pOb) {
    _core->setLimitMouse(pOb);
}

void ScrollTouchBase::setEnable(bool pEnable) {
    _core->setEnabled(pEnable);
}

std::optional<double> ScrollTouchBase::currentPos() const {
    return _core->currentPos();
}

}  // namespace tirvel::ui
