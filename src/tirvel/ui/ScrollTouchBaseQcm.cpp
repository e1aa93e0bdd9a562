#include "src/tirvel/ui/ScrollTouchBaseQcm.h"

#include "src/tirvel/ui/ScrollTouchCore.h"

namespace tirvel::ui {

ScrollTouchBaseQcm::ScrollTouchBaseQcm(platform::DisplayObjectPtr pMcToScroll, double pHeightVisi,
                                       double pBaseY, std::optional<LimitMouseDown> pLimitDown,
                                       bool pNoEffect, bool pDontStopPropagation) {
    ScrollTouchRules rules;
    rules.axis = ScrollAxis::Y;
    rules.glideEnd = 0.2;
    rules.movesFollowPresses = true;
    rules.withholdEveryDrag = true;
    _core = ScrollTouchCore::create(
        {std::move(pMcToScroll), pHeightVisi, pBaseY, std::move(pLimitDown), pNoEffect, pDontStopPropagation},
        rules);
}

void ScrollTouchBaseQcm::goUp(double pDest, bool pNewBase, bool pNoEffect) {
    _core->goUp(pDest, pNewBase, pNoEffect);
}

void ScrollTouchBaseQcm::setYLimit(double pYmin, double pYmax) {
    _core->setLimit({pYmin, pYmax});
}

void ScrollTouchBaseQcm::updateHeightVisible(double pH) {
    _core->setVisible(pH);
}

void ScrollTouchBaseQcm::setLimitMouse(const LimitMouseDown& pOb) {
    _core->setLimitMouse(pOb);
}

void ScrollTouchBaseQcm::setEnable(bool pEnable) {
    _core->setEnabled(pEnable);
    if (pEnable) {
        _core->attach();  // does nothing while the content is off the stage
    } else {
        _core->detach();
    }
}

}  // namespace tirvel::ui
