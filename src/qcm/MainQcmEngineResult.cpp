// The end-of-run half of the question loop: the hand-back of the answer record, the results
// screen, the review of answers, the backgrounds and the quit paths.

#include <exception>
#include <functional>
#include <set>
#include <string>

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"
#include "src/modules/IMonit.h"
#include "src/modules/IQcmViews.h"
#include "src/modules/IResultatQcm.h"
#include "src/modules/ISurfaceDiapo.h"
#include "src/modules/ISurfaceTexte.h"
#include "src/modules/ITimerQ.h"
#include "src/qcm/ConfirmQuit.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/MainQcmEngine.h"
#include "src/qcm/MediasLoader.h"
#include "src/qcm/QcmUtils.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/SerieXml.h"
#include "src/qcmdata/User.h"

namespace qcm {

using modules::IResultatQcm;
using platform::Event;
using platform::Value;

namespace {

bool isHandset() {
    return !MainQcm::isTabletLayout;
}

// One step of a tear-down: a failure is written to the trace log and the next step still runs.
void guarded(const char* pStep, const std::function<void()>& pFn) {
    try {
        pFn();
    } catch (const std::exception& failure) {
        platform::trace(std::string("error: quiz tear-down, ") + pStep + ": " + failure.what());
    }
}

}  // namespace

// --- End of the run and hand-back ---

void MainQcmEngine::onQcmFinished() {
    stopWaiting();
    _finLecture.reset();
    _videoLaunch.reset();
    _answerFinLecture.reset();
    _questionLive = false;
    playerDiapo->clearAll();
    gestBoutons->disableBtByName("btNextQ");
    _mcIndic->setVisible(false);
    gestBoutons->iniBtByObConf(obOutilsPredef["wait"]);
    affFond("fondQcmResultat");
    gestTimer->raz();
    playerDiapo->clearAll();
    playerTexte->clearAll();
    releaseAllBut({});
    if (isHandset() && _orientationLandscape) {
        // The finished run is stored at once; only its results wait for the turn to portrait.
        showTurnClip(mcTourneMoi);
        _resultsAwaitPortrait = true;
    }
    sendStats();
}

void MainQcmEngine::sendStats() {
    showLoadingView();
    if (_handedBack) {
        return;
    }
    _handedBack = true;
    dispatchEvent(Event(SEND_STATS));
}

void MainQcmEngine::showStats(const std::string&) {
    makeEcranResult();
    leaveLoadingView();
    if (_resultsAwaitPortrait) {
        return;
    }
    affResult();
}

void MainQcmEngine::makeEcranResult() {
    if (gestResult) {
        return;
    }
    mcEcranResultat = createClip("ecranResultat");
    const std::string advice = utilisateur->returnMsgCoaching(
        config ? config->getInfoSerie("internaltype").asString() : std::string());
    gestResult = _views.makeResultatQcm(xmlSerie, utilisateur, mcEcranResultat, config, medias, lib, advice);
    auto wire = [this](const char* pType, void (MainQcmEngine::*pMethod)(Event&)) {
        platform::EventDispatcher& screen = gestResult->events();
        _wired.emplace_back(screen, screen.addEventListener(pType, this, pMethod));
    };
    wire(IResultatQcm::CORR_ERR, &MainQcmEngine::onCorrErr);
    wire(IResultatQcm::CORR_ALL, &MainQcmEngine::onCorrAll);
    gestResult->makeGrilleInteractive();
    gestResult->makeThemes(setting("resultAffThemes"));
    gestResult->makeTotal();
    gestResult->makeCoaching();
    gestResult->adaptSurfaceToStage(MainQcm::appW > MainQcm::appH);
    if (medias->ressourceElements.outro) {
        gestResult->makeOutro();
    }
    wire(IResultatQcm::ON_BACKTODIAPO, &MainQcmEngine::onBackToDiapo);
    wire(IResultatQcm::ON_QUIT, &MainQcmEngine::onQuitFromResult);
    wire(IResultatQcm::ON_GO_STATS, &MainQcmEngine::onGoStats);
    wire(IResultatQcm::QCM_SHOW_HELP, &MainQcmEngine::onResultHelp);
    wire(IResultatQcm::QCM_SHOW_SHARE, &MainQcmEngine::makeSocial);
}

// --- The results screen ---

void MainQcmEngine::affResult() {
    if (!gestResult) {
        platform::trace("error: the results screen is not built");
        return;
    }
    if (isHandset()) {
        conteneur->dispatchEvent(Event(MainQcm::LANDSCAPE_DISABLE));
    }
    if (auto stage = MainQcm::refStage.lock()) {
        stage->setFrameRate(25);
    }
    etatAct = ECRAN_RESULT;
    _resultsAwaitPortrait = false;
    gestBoutons->iniBtByObConf(obOutilsPredef["ecranResult"]);
    _mcZoneTexte->setVisible(false);
    if (auto slides = lib->getChildByName("mcAfficheur")) {
        slides->setVisible(false);
    }
    _mcIndic->setVisible(false);
    if (auto panel = mcMonit->display()) {
        panel->setVisible(false);
    }
    mcConfirmQuit->setVisible(false);
    for (const platform::DisplayObjectPtr& turn : {mcTourneMoi, mcTourneMoiBack}) {
        if (turn && turn->parent() == conteneur.get()) {
            conteneur->removeChild(turn);
        }
    }
    if (mcEcranResultat->parent() != lib.get()) {
        lib->addChild(mcEcranResultat);
    }
    affFond("fondEcranResult");
}

void MainQcmEngine::affQCMresult() {
    if (auto stage = MainQcm::refStage.lock()) {
        stage->setFrameRate(5);
    }
    _mcZoneTexte->setVisible(true);
    if (auto slides = lib->getChildByName("mcAfficheur")) {
        slides->setVisible(true);
    }
    _mcIndic->setVisible(true);
    if (mcEcranResultat && mcEcranResultat->parent() == lib.get()) {
        lib->removeChild(mcEcranResultat);
    }
    affFond("vide");
}

// --- Review ---

int MainQcmEngine::nextWrongAfter(int pK) const {
    const Value& record = utilisateur->statistiques;
    for (int j = pK + 1; record.get(std::to_string(j)).isObject(); ++j) {
        if (!record.get(std::to_string(j)).get("reponseCorrecte").asBool()) {
            return j;
        }
    }
    return 0;
}

int MainQcmEngine::prevWrongBefore(int pK) const {
    const Value& record = utilisateur->statistiques;
    for (int j = pK - 1; j >= 1 && record.get(std::to_string(j)).isObject(); --j) {
        if (!record.get(std::to_string(j)).get("reponseCorrecte").asBool()) {
            return j;
        }
    }
    return 0;
}

void MainQcmEngine::releaseAllBut(std::initializer_list<int> pKeep) {
    const std::set<int> keep(pKeep);
    for (int n = 1; n <= diapoTotal; ++n) {
        if (!keep.contains(n)) {
            medias->clearDiapo(n);
        }
    }
}

void MainQcmEngine::startReview(int pFirst, bool pErrOnly, bool pFromCell) {
    if (pFirst < 1 || pFirst > diapoTotal) {
        return;
    }
    _corrErrOnly = pErrOnly;
    _corrHistoBack = false;
    affQCMresult();
    auto stage = MainQcm::refStage.lock();
    _mcIndic->setVisible(!stage || stage->displayState() == platform::DisplayState::Normal);
    idDiapoAct = pFirst;
    // The review state holds from here, so that Back while the first page's media load goes
    // back to the results and never quits the run.
    etatAct = CORR_RESULT;
    affReponse(pFirst, true);
    if (isHandset() || pFromCell) {
        conteneur->dispatchEvent(Event(MainQcm::LANDSCAPE_ENABLE));
    }
}

void MainQcmEngine::onCorrAll(Event&) {
    startReview(1, false, false);
}

void MainQcmEngine::onCorrErr(Event&) {
    startReview(nextWrongAfter(0), true, false);
}

void MainQcmEngine::onBackToDiapo(Event&) {
    startReview(gestResult->diapoHistoBack(), false, true);
}

void MainQcmEngine::affReponseReviewHead(int pN) {
    int ahead = 0;
    if (_corrErrOnly) {
        ahead = _corrHistoBack ? prevWrongBefore(idDiapoAct) : nextWrongAfter(idDiapoAct);
    } else {
        ahead = _corrHistoBack ? pN - 1 : pN + 1;
    }
    if (ahead >= 1 && ahead <= diapoTotal) {
        medias->loadDiapo(ahead, xmlSerie);
    }
    etatAct = CORR_RESULT;
    gestBoutons->iniBtByObConf(obOutilsPredef["corrResult"]);
    if (isHandset() && _orientationLandscape) {
        gestBoutons->disableBtByName("btResultat");
    }
    auto stage = MainQcm::refStage.lock();
    if (isHandset() || !stage || stage->displayState() == platform::DisplayState::Normal) {
        _mcIndic->setVisible(true);
    }
    const Value& entry = utilisateur->statistiques.get(std::to_string(idDiapoAct));
    if (entry.get("reponseCorrecte").asBool()) {
        gestTimer->playEmoGood();
    } else {
        gestTimer->playEmoBad();
    }
}

void MainQcmEngine::historyBack(Event&) {
    if (etatAct != CORR_RESULT || idDiapoAct <= 1) {
        return;
    }
    _corrHistoBack = true;
    const int n = idDiapoAct;
    if (_corrErrOnly) {
        const int previous = prevWrongBefore(n);
        if (previous == 0) {
            return;
        }
        releaseAllBut({n, previous, prevWrongBefore(previous)});
        idDiapoAct = previous;
    } else {
        releaseAllBut({n, n - 1, n - 2});
        idDiapoAct = n - 1;
    }
    affReponse(idDiapoAct, true);
}

void MainQcmEngine::historyForward(Event&) {
    if (etatAct != CORR_RESULT) {
        return;
    }
    const int n = idDiapoAct;
    if (n >= diapoTotal) {
        finCorrection();
        return;
    }
    _corrHistoBack = false;
    if (_corrErrOnly) {
        const int next = nextWrongAfter(n);
        if (next == 0) {
            finCorrection();
            return;
        }
        releaseAllBut({n, next, nextWrongAfter(next)});
        idDiapoAct = next;
    } else {
        releaseAllBut({n, n + 1, n + 2});
        idDiapoAct = n + 1;
    }
    affReponse(idDiapoAct, true);
}

void MainQcmEngine::cancelReviewWait() {
    stopWaiting();
    _answerFinLecture.reset();
    for (platform::CallHandle handle : _deferred) {
        _loop.cancel(handle);
    }
    _deferred.clear();
}

void MainQcmEngine::finCorrection() {
    cancelReviewWait();
    playerDiapo->clearAll();
    if (!isHandset() || !_orientationLandscape) {
        affResult();
        return;
    }
    gestBoutons->iniBtByObConf(obOutilsPredef["wait"]);
    playerTexte->clearAll();
    showTurnClip(mcTourneMoiBack);
}

void MainQcmEngine::onUserPressBackToResult(Event*) {
    if (etatAct != CORR_RESULT) {
        return;
    }
    cancelReviewWait();
    playerDiapo->clearAll();
    affResult();
}

void MainQcmEngine::showTurnClip(const platform::DisplayObjectPtr& pClip) {
    if (!pClip) {
        return;
    }
    conteneur->addChild(pClip);  // on top
    _mcIndic->setVisible(false);
    auto stage = MainQcm::refStage.lock();
    const double fullW = stage ? stage->fullScreenWidth() : MainQcm::appW;
    const double fullH = stage ? stage->fullScreenHeight() : MainQcm::appH;
    pClip->setX((fullW - pClip->width()) / 2);
    pClip->setY((fullH - pClip->height()) / 2 - 20);
}

// --- Help and share from the results ---

void MainQcmEngine::onResultHelp(Event&) {
    makeAide();
}

void MainQcmEngine::makeSocial(Event&) {
    conteneur->dispatchEvent(Event(MainQcm::QCM_SHOW_SHARE));
}

// --- Backgrounds ---

void MainQcmEngine::affFond(const std::string& pClassName) {
    if (mcFond && mcFond->parent() == conteneur.get()) {
        conteneur->removeChild(mcFond);
    }
    mcFond = nullptr;
    if (pClassName == "vide") {
        return;
    }
    auto made = _library.createAs<platform::DisplayObjectContainer>(pClassName);
    if (!made) {
        platform::trace("error: the quiz background " + pClassName + ": " + made.error().describe());
        return;
    }
    platform::DisplayObjectContainerPtr clip = *made;
    if (auto fd = clip->getChildByName("fd")) {
        QcmUtils::changePropRatio(*fd);
        fd->setWidth(MainQcm::appW);
        fd->setHeight(MainQcm::appH);
    }
    if (!isHandset()) {
        clip->setCacheAsBitmap(true);
    }
    conteneur->addChildAt(clip, 0);
    mcFond = clip;
}

// --- Quit ---

void MainQcmEngine::tearDown() {
    guarded("the slide surface", [this] { playerDiapo->clearAll(); });
    guarded("the video player", [this] { playerDiapo->cleanQuit(); });
    guarded("the text surface", [this] { playerTexte->clearAll(); });
    guarded("the media", [this] { releaseAllBut({}); });
    guarded("the stage and application listeners", [this] { dropHandles(); });
    guarded("the rotation", [this] {
        if (isHandset()) {
            conteneur->dispatchEvent(Event(MainQcm::LANDSCAPE_DISABLE));
        }
    });
    guarded("the sound switch", [this] { MainQcm::sndPrefVolumeStatus = gestBoutons->soundEnabled(); });
}

void MainQcmEngine::quitQCM(Event*) {
    if (_torn) {
        return;
    }
    _torn = true;
    tearDown();
    dispatchEvent(Event(CLOSE_QCM_NOW));
}

void MainQcmEngine::onQuitFromResult(Event&) {
    quitQCM(nullptr);
}

void MainQcmEngine::onGoStats(Event&) {
    if (_torn) {
        return;
    }
    _torn = true;
    tearDown();
    dispatchEvent(Event(MainQcm::QCM_QUIT_AND_GOSTATS));
}

}  // namespace qcm
