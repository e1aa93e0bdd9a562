#pragma once

#include "platform/events/EventDispatcher.h"

namespace modules {

// The results screen over the editor clip ecranResultat. The loop calls, in this order,
// makeGrilleInteractive(), makeThemes(), makeTotal(), makeCoaching(), adaptSurfaceToStage() and,
// when the media loader holds an outro, makeOutro(). It sends on events(), without payload:
// "backToDiapoDemande" (a grid cell was tapped, diapoHistoBack() set), "quitFromResult",
// "goStatsFromResult", "qcm_showHelp", "qcm_showShare", "corrErr" and "corrAll".
class IResultatQcm {
  public:
    static constexpr const char* ON_BACKTODIAPO = "backToDiapoDemande";
    static constexpr const char* ON_QUIT = "quitFromResult";
    static constexpr const char* ON_GO_STATS = "goStatsFromResult";
    static constexpr const char* QCM_SHOW_HELP = "qcm_showHelp";
    static constexpr const char* QCM_SHOW_SHARE = "qcm_showShare";
    static constexpr const char* CORR_ERR = "corrErr";
    static constexpr const char* CORR_ALL = "corrAll";

    virtual ~IResultatQcm() = default;

    virtual platform::EventDispatcher& events() = 0;

    virtual void makeGrilleInteractive() = 0;
    virtual void makeThemes(bool pAddBands) = 0;
    // Shows the total and writes it to MainQcm::fautesTot; hides the wrong-answers review
    // button when the total is 0.
    virtual void makeTotal() = 0;
    virtual void makeCoaching() = 0;
    virtual void adaptSurfaceToStage(bool pLandscape = false) = 0;
    virtual void makeOutro() = 0;
    // The number of the grid cell last tapped.
    virtual int diapoHistoBack() const = 0;
};

}  // namespace modules
