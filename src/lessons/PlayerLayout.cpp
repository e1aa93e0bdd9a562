#include "src/lessons/PlayerLayout.h"

#include <algorithm>
#include <cmath>

namespace lessons {

PlayerLayout::Size PlayerLayout::iosPassSize(bool pToPortrait, const StageSize& pStage, bool pTablet) {
    const bool standsLandscape = pStage.width > pStage.height;
    if (!pToPortrait && !pTablet) {
        // A handset's landscape is the whole screen: the player goes full screen there.
        return standsLandscape ? Size{pStage.fullWidth, pStage.fullHeight}
                               : Size{pStage.fullHeight, pStage.fullWidth};
    }
    if (pToPortrait != standsLandscape) {
        return {pStage.width, pStage.height};
    }
    return {pStage.fullHeight, pStage.fullWidth - pStage.statusBar};
}

PlayerLayout::Size PlayerLayout::androidPassSize(bool pTablet, const StageSize& pStage) {
    const bool landscape = pStage.width > pStage.height;
    if (landscape && !pTablet) {
        return {pStage.fullWidth, pStage.fullHeight};
    }
    return {pStage.width, pStage.height};
}

PlayerLayout::Point PlayerLayout::barPosition(const Size& pSpace, const Size& pBar, double r, double pLeft,
                                              double pUp) {
    return {pSpace.width - pBar.width - 2 * r - pLeft, pSpace.height - pBar.height - 2 * r - pUp};
}

PlayerLayout::Placement PlayerLayout::place(const Size& pDeclared, const Size& pSpace, bool pLandscape,
                                            double pLandscapeY, double pCurrentY, double pCloseBottom) {
    if (!(pDeclared.width > 0) || !(pDeclared.height > 0)) {
        return {0, 0, pCurrentY};
    }
    Placement p;
    p.scale = std::min(pSpace.width / pDeclared.width, pSpace.height / pDeclared.height);
    const double shownWidth = pDeclared.width * p.scale;
    const double shownHeight = pDeclared.height * p.scale;
    if (pLandscape) {
        p.y = pLandscapeY;
        p.x = pSpace.width / 2 - shownWidth / 2;
    } else {
        p.x = 0;
        p.y = pDeclared.width >= pDeclared.height ? pCloseBottom + 10 : pCurrentY;
    }
    if (shownHeight >= shownWidth) {
        p.x = (pSpace.width - shownWidth) / 2;
    }
    return p;
}

PlayerLayout::Rect PlayerLayout::videoViewport(const Size& pVideo, const Size& pSpace, bool pLandscape,
                                               double pCloseBottom) {
    if (!(pVideo.width > 0) || !(pVideo.height > 0)) {
        return {};
    }
    const double h = std::trunc(pVideo.height * pSpace.width / pVideo.width);
    const double y = pLandscape ? pSpace.height / 2 - h / 2 : pCloseBottom + 10;
    return {0, y, pSpace.width, h};
}

}  // namespace lessons
