// The end-of-run half of the question loop: results, review, quit, backgrounds and the layout per
// orientation. Until that half is written, these stand-ins keep a run whole: the end of the run
// hands the record back once, the quit tears the handles down and closes, and the layout only
// records which orientation is applied.
#include "platform/core/TraceLog.h"
#include "src/modules/ISurfaceDiapo.h"
#include "src/modules/ISurfaceTexte.h"
#include "src/qcm/MainQcmEngine.h"

namespace qcm {

void MainQcmEngine::onQcmFinished() {
    sendStats();
}

void MainQcmEngine::sendStats() {
    if (_handedBack) {
        return;
    }
    _handedBack = true;
    showLoadingView();
    dispatchEvent(platform::Event(SEND_STATS));
}

void MainQcmEngine::showStats(const std::string&) {}

void MainQcmEngine::affFond(const std::string&) {}

void MainQcmEngine::quitQCM(platform::Event*) {
    if (_torn) {
        return;
    }
    _torn = true;
    dropHandles();
    dispatchEvent(platform::Event(CLOSE_QCM_NOW));
}

void MainQcmEngine::makeEcranResult() {}
void MainQcmEngine::affResult() {}
void MainQcmEngine::affQCMresult() {}
void MainQcmEngine::affReponseReviewHead(int) {
    etatAct = CORR_RESULT;
}
void MainQcmEngine::onCorrAll(platform::Event&) {}
void MainQcmEngine::onCorrErr(platform::Event&) {}
void MainQcmEngine::onBackToDiapo(platform::Event&) {}
void MainQcmEngine::historyBack(platform::Event&) {}
void MainQcmEngine::historyForward(platform::Event&) {}
void MainQcmEngine::finCorrection() {}
void MainQcmEngine::onUserPressBackToResult(platform::Event*) {}
void MainQcmEngine::makeSocial(platform::Event&) {}
void MainQcmEngine::onGoStats(platform::Event&) {}

void MainQcmEngine::setDefaultOrientation(bool) {
    _orientationLandscape = false;
}
void MainQcmEngine::setLandscapeOrientation(bool) {
    _orientationLandscape = true;
}
void MainQcmEngine::onStageOrientationChanged(platform::Event&) {}
void MainQcmEngine::onStageOrientationChangedAndro(platform::Event*) {}
void MainQcmEngine::onFullScreen(platform::Event&) {}

}  // namespace qcm
