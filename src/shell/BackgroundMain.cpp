#include "src/shell/BackgroundMain.h"

#include <algorithm>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "src/appdata/AppData.h"
#include "src/shell/ClipParts.h"
#include "src/shell/Header.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/utils/AppUtils.h"

namespace shell {

using appdata::AppData;

BackgroundMain::BackgroundMain(const tirvel::display::RubNode& pData) : RubManager(pData) {
    const char* symbol = symbolFor(AppData::isTabletLayout, AppData::appW, AppData::appH);
    auto made = LayoutAssets::library().createAs<platform::DisplayObjectContainer>(symbol);
    ClipParts parts;
    if (made) {
        _fd = parts.find((*made).get(), "fd");
        _bmp = parts.find((*made).get(), "bmp");
    }
    if (!made || !parts.complete()) {
        platform::trace(std::string("error: the home background has no ") +
                        (made ? parts.missing() : made.error().describe()));
        _fd = _bmp = nullptr;
    } else {
        AppUtils::changePropRatio(*_fd);
        AppUtils::changePropRatio(*_bmp);
        addChild(*made);
    }
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &BackgroundMain::onAddedToStage);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &BackgroundMain::onRemovedFromStage);
}

BackgroundMain::~BackgroundMain() {
    if (_listenedStage) {
        _listenedStage->removeEventListener(platform::Event::RESIZE, this, &BackgroundMain::onStageResize);
    }
}

const char* BackgroundMain::symbolFor(bool tabletLayout, double appW, double appH) {
    if (tabletLayout && std::max(appW, appH) <= 1024) {
        return kSymbol;
    }
    return kWideSymbol;
}

void BackgroundMain::onAddedToStage(platform::Event& event) {
    if (event.target() != this || !stage()) {
        return;
    }
    layOut();
    _listenedStage = stage();
    _listenedStage->addEventListener(platform::Event::RESIZE, this, &BackgroundMain::onStageResize);
}

void BackgroundMain::onRemovedFromStage(platform::Event& event) {
    if (event.target() != this || !_listenedStage) {
        return;
    }
    _listenedStage->removeEventListener(platform::Event::RESIZE, this, &BackgroundMain::onStageResize);
    _listenedStage = nullptr;
}

void BackgroundMain::onStageResize(platform::Event&) {
    layOut();
}

void BackgroundMain::layOut() {
    platform::Stage* s = stage();
    if (!s || !_fd) {
        return;
    }
    const double headerH = AppData::headerMenuRef ? AppData::headerMenuRef->currentHeigth : 0;
    if (AppData::isTabletLayout) {
        layOutTablet(s->stageHeight(), s->fullScreenWidth(), headerH);
    } else {
        layOutHandset(s->stageWidth(), s->stageHeight(), s->fullScreenWidth(), headerH);
    }
}

void BackgroundMain::layOutHandset(double stageW, double stageH, double fullW, double headerH) {
    if (stageW <= 0 || stageH <= 0) {
        return;
    }
    const double ratio = AppData::ratio;
    _fd->setWidth(stageW);
    _fd->setHeight(stageH);
    // The background layer sits under the header, so this puts the picture on the bottom edge.
    _bmp->setY(stageH - headerH - _bmp->height());
    double x = (stageW - _bmp->width()) / 2;
    if (AppData::isIOS) {
        if (_bmp->width() > stageW) {
            x -= 43 * ratio;
        }
    } else if (x < -44 * ratio) {
        // Hung from the right edge, which it passes by 44 x ratio.
        x = fullW - (_bmp->width() - 44 * ratio);
    }
    _bmp->setX(x);
}

void BackgroundMain::layOutTablet(double stageH, double fullW, double headerH) {
    _fd->setWidth(fullW);
    _fd->setHeight(stageH);
    if (_bmp->width() > 0) {
        _bmp->setHeight(_bmp->height() * fullW / _bmp->width());
    }
    _bmp->setWidth(fullW);
    _bmp->setX(0);
    _bmp->setY(stageH - headerH - _bmp->height());
}

}  // namespace shell
