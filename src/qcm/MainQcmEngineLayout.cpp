// The run's layout per orientation: the header, the slide container, the overlays and the
// modules, laid out again on every orientation change and resize.

#include <cmath>
#include <string>

#include "platform/clip/MovieClip.h"
#include "platform/display/FullScreenEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/StageOrientationEvent.h"
#include "src/modules/IResultatQcm.h"
#include "src/modules/ISurfaceDiapo.h"
#include "src/modules/ISurfaceTexte.h"
#include "src/modules/ITimerQ.h"
#include "src/qcm/ConfirmQuit.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/MainQcmEngine.h"

namespace qcm {

using platform::DisplayObjectPtr;
using platform::Event;
using platform::StageOrientation;

namespace {

bool isHandset() {
    return !MainQcm::isTabletLayout;
}

void show(const DisplayObjectPtr& pPart, bool pVisible) {
    if (pPart) {
        pPart->setVisible(pVisible);
    }
}

}  // namespace

MainQcmEngine::HeaderParts MainQcmEngine::headerParts() const {
    HeaderParts parts;
    parts.fd = bgHeader->getChildByName("fd");
    parts.title = bgHeader->getChildByName("tfTitre");
    parts.icons = bgHeader->getChildByName("ctIco");
    parts.strip = bgHeader->getChildByName("ios7Status");
    parts.circle = _mcIndic->getChildByName("cercle");
    return parts;
}

void MainQcmEngine::layOutOverlays() {
    const double w = MainQcm::appW;
    const double h = MainQcm::appH;
    if (auto backdrop = mcConfirmQuit->getChildByName("fd")) {
        backdrop->setWidth(w);
        backdrop->setHeight(h);
    }
    if (auto box = mcConfirmQuit->getChildByName("ct")) {
        box->setX(w / 2 - box->width() / 2);
        if (isHandset() && MainQcm::isIphoneX) {
            box->setY(88 * MainQcm::ratio);
        }
    }
}

void MainQcmEngine::layOutBackground(double pHeight) {
    if (!mcFond) {
        return;
    }
    auto clip = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(mcFond);
    if (auto fd = clip ? clip->getChildByName("fd") : nullptr) {
        fd->setWidth(MainQcm::appW);
        fd->setHeight(pHeight);
    }
}

void MainQcmEngine::layOutModules(bool pLandscape, bool pInverse) {
    playerDiapo->adaptSurfaceToStage(nullptr, pLandscape, pInverse);
    playerTexte->adaptSurfaceToStage(pLandscape, pInverse);
    gestBoutons->adaptSurfaceToStage(pLandscape, pInverse);
    gestTimer->adaptSurfaceToStage(pLandscape, pInverse);
}

void MainQcmEngine::setDefaultOrientation(bool pInverse) {
    if (!isHandset()) {
        layOutTablet(false, pInverse);
        return;
    }
    const double ratio = MainQcm::ratio;
    const bool notched = MainQcm::isIphoneX;
    _orientationLandscape = false;
    auto stage = MainQcm::refStage.lock();
    if (stage) {
        stage->setDisplayState(platform::DisplayState::Normal);
    }
    conteneur->dispatchEvent(Event(MainQcm::GO_DEFAULT));
    conteneur->setY(0);

    const HeaderParts header = headerParts();
    if (header.fd) {
        header.fd->setWidth(MainQcm::appW + 2 * ratio);
    }
    if (header.fd && header.icons) {
        header.icons->setX(std::round(header.fd->width() - header.icons->width()));
    }
    show(header.circle, true);
    if (header.icons) {
        _mcIndic->setX(std::round(header.icons->x() - _mcIndic->width()));
    }
    _mcIndic->setY(1 + (MainQcm::ios7rustine ? 20 * ratio : 0));
    if (notched && header.strip) {
        const double top = header.strip->height() + 1;
        if (header.title) {
            header.title->setY(top);
        }
        _mcIndic->setY(top);
    }
    mcAfficheur->setY(notched ? bgHeader->height() : 44 * ratio + (MainQcm::ios7rustine ? 20 * ratio : 0));

    layOutModules(false, pInverse);
    if (gestResult) {
        gestResult->adaptSurfaceToStage(false);
    }
    show(header.fd, true);
    show(header.icons, true);
    show(header.title, true);
    if (etatAct != CORR_RESULT && etatAct != ECRAN_RESULT) {
        gestBoutons->enableBtByName("btQuit");
    }
    if (etatAct == CORR_RESULT) {
        gestBoutons->enableBtByName("btResultat");
    }
    gestBoutons->enableBtByName("btSwitchSound");
    layOutOverlays();
    layOutBackground(MainQcm::appH);

    // The end of a run or of a review waited for portrait: the run is stored already, so only
    // the results show now.
    const bool runTurn = mcTourneMoi && mcTourneMoi->parent() == conteneur.get();
    const bool reviewTurn = mcTourneMoiBack && mcTourneMoiBack->parent() == conteneur.get();
    if (runTurn || reviewTurn) {
        makeEcranResult();
        affResult();
    }
    if (etatAct == CORR_RESULT) {
        _mcIndic->setVisible(true);
    }
}

void MainQcmEngine::setLandscapeOrientation(bool pInverse) {
    if (!isHandset()) {
        layOutTablet(true, pInverse);
        return;
    }
    const double ratio = MainQcm::ratio;
    const bool notched = MainQcm::isIphoneX;
    _orientationLandscape = true;
    auto stage = MainQcm::refStage.lock();
    if (stage) {
        stage->setDisplayState(platform::DisplayState::FullScreen);
    }
    conteneur->dispatchEvent(Event(MainQcm::GO_LANDSCAPE));
    layOutBackground(stage ? stage->fullScreenHeight() : MainQcm::appH);
    layOutOverlays();

    const HeaderParts header = headerParts();
    if (header.fd) {
        header.fd->setWidth(MainQcm::appW + 1);
    }
    if (header.fd && header.icons) {
        header.icons->setX(std::round(header.fd->width() - header.icons->width()));
    }
    show(header.circle, false);
    _mcIndic->setX(MainQcm::appW - _mcIndic->width() - 5 * ratio - (notched ? 64 * ratio : 0));

    layOutModules(true, pInverse);
    mcAfficheur->setY(notched ? 64 * ratio : 44 * ratio);
    show(header.fd, false);
    show(header.icons, false);
    show(header.title, false);
    for (const char* button : {"btQuit", "btResultat", "btSwitchSound"}) {
        gestBoutons->disableBtByName(button);
    }
    if (auto anchor = gestBoutons->button(etatAct == CORR_RESULT ? "btDiapoPrec" : "btValidUserRqt")) {
        _mcIndic->setY(anchor->y() - _mcIndic->height() + 2 * ratio);
    }
    if (gestResult) {
        gestResult->adaptSurfaceToStage(true);
    }
    if (etatAct == CORR_RESULT) {
        _mcIndic->setVisible(true);
    }
}

void MainQcmEngine::layOutTablet(bool pLandscape, bool pInverse) {
    const double ratio = MainQcm::ratio;
    _orientationLandscape = pLandscape;
    conteneur->dispatchEvent(Event(pLandscape ? MainQcm::GO_LANDSCAPE : MainQcm::GO_DEFAULT));
    if (!pLandscape) {
        conteneur->setY(0);
    }
    const HeaderParts header = headerParts();
    if (header.fd) {
        header.fd->setWidth(MainQcm::appW + 1);
    }
    if (header.fd && header.icons) {
        header.icons->setX(std::round(header.fd->width() - header.icons->width() - 10 * ratio));
    }
    if (header.icons) {
        _mcIndic->setX(std::round(header.icons->x() - _mcIndic->width()));
    }
    layOutModules(pLandscape, pInverse);
    if (gestResult) {
        gestResult->adaptSurfaceToStage(pLandscape);
    }
    layOutOverlays();
    layOutBackground(MainQcm::appH);
    auto stage = MainQcm::refStage.lock();
    if (etatAct == CORR_RESULT && (!stage || stage->displayState() == platform::DisplayState::Normal)) {
        _mcIndic->setVisible(true);
    }
}

void MainQcmEngine::onStageOrientationChanged(Event& pEvent) {
    auto* turning = dynamic_cast<platform::StageOrientationEvent*>(&pEvent);
    auto stage = MainQcm::refStage.lock();
    if (!turning || !stage) {
        return;
    }
    const StageOrientation current = stage->orientation();
    const bool portrait = platform::isPortrait(turning->afterOrientation);
    if (!portrait && turning->afterOrientation != StageOrientation::RotatedLeft &&
        turning->afterOrientation != StageOrientation::RotatedRight) {
        return;
    }
    const bool inverse = portrait ? !platform::isPortrait(current) && current != StageOrientation::Unknown
                                  : platform::isPortrait(current);
    const double ratio = MainQcm::ratio;
    double width = stage->stageWidth();
    double height = stage->stageHeight();
    // On a switch the sides swap, the height less the status bar that the turned stage keeps:
    // the handset's layouts below put the stage in normal display in portrait and in full
    // screen in landscape; the tablet keeps its display state.
    const bool statusBarKept =
        isHandset() ? portrait : stage->displayState() == platform::DisplayState::Normal;
    const double turnedHeight = stage->fullScreenWidth() - (statusBarKept ? stage->statusBarHeight() : 0);
    if (inverse && isHandset()) {
        height = turnedHeight;
        width = MainQcm::ios7rustine ? stage->fullScreenHeight() : stage->stageHeight() + 20 * ratio;
    } else if (inverse) {
        width = stage->fullScreenHeight();
        height = MainQcm::ios7rustine ? turnedHeight : stage->stageWidth() - 20 * ratio;
    }
    // A size of 0 would lay everything out into nothing; the last good size stays.
    if (width <= 0 || height <= 0) {
        return;
    }
    MainQcm::appW = static_cast<int>(width);
    MainQcm::appH = static_cast<int>(height);
    if (portrait || MainQcm::isDesktopDebug) {
        setDefaultOrientation(inverse);
    } else {
        setLandscapeOrientation(inverse);
    }
    if (!isHandset()) {
        if (auto strip = headerParts().strip) {
            strip->setWidth(width);
        }
    }
}

void MainQcmEngine::onStageOrientationChangedAndro(Event*) {
    auto stage = MainQcm::refStage.lock();
    if (!stage || stage->stageWidth() <= 0 || stage->stageHeight() <= 0) {
        return;
    }
    MainQcm::appW = stage->stageWidth();
    MainQcm::appH = stage->stageHeight();
    if (MainQcm::appW > MainQcm::appH && !MainQcm::isDesktopDebug) {
        setLandscapeOrientation(false);
    } else {
        setDefaultOrientation(false);
    }
}

void MainQcmEngine::onFullScreen(Event& pEvent) {
    auto* changed = dynamic_cast<platform::FullScreenEvent*>(&pEvent);
    if (changed && !changed->fullScreen) {
        gestBoutons->switchFS(false);
    }
}

}  // namespace qcm
