/*
 * Builds the concrete views of a quiz run and returns them through their interfaces, so callers
 * need not know the concrete classes. The constructor keeps the layout's library and binds classes
 * on it before a view can be requested. The make methods then pass that library on, or work on
 * clips and data the caller supplies. The instructor panel is the one view whose creation is
 * checked for failure here.
 */
#include "src/modules/QcmViews.h"

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/TraceLog.h"
#include "src/modules/Monit.h"
#include "src/modules/Outils.h"
#include "src/modules/ResultatQcm.h"
#include "src/modules/SurfaceDiapo.h"
#include "src/modules/SurfaceTexte.h"
#include "src/modules/TimerQ.h"

namespace modules {

QcmViews::QcmViews(std::shared_ptr<platform::Library> pLibrary) : _library(std::move(pLibrary)) {
    // Reads the member because pLibrary has already been moved from. The library must not be null,
    // since it is dereferenced here and again by later make methods.
    Outils::bindClasses(*_library);
}

std::shared_ptr<ISurfaceDiapo> QcmViews::makeSurfaceDiapo(
    const platform::DisplayObjectContainerPtr& pSlideContainer) {
    return std::make_shared<SurfaceDiapo>(pSlideContainer, *_library);
}

std::shared_ptr<ISurfaceTexte> QcmViews::makeSurfaceTexte(
    const platform::DisplayObjectContainerPtr& pTextZone,
    const platform::DisplayObjectContainerPtr& pArtContainer) {
    return std::make_shared<SurfaceTexte>(pTextZone, pArtContainer, _library);
}

std::shared_ptr<IOutils> QcmViews::makeOutils(const std::shared_ptr<platform::MovieClip>& pToolBarClip,
                                              bool pAlwaysCorrect, int pLevel) {
    return std::make_shared<Outils>(pToolBarClip, pAlwaysCorrect, pLevel);
}

std::shared_ptr<ITimerQ> QcmViews::makeTimerQ(const std::shared_ptr<platform::MovieClip>& pIndicator,
                                              int pAnswerSeconds) {
    return std::make_shared<TimerQ>(pIndicator, pAnswerSeconds);
}

std::shared_ptr<IMonit> QcmViews::makeMonit() {
    // made holds either the panel or an error. The error goes to the trace log and not to the
    // caller, so a failed creation still yields a usable pointer.
    auto made = Monit::create(*_library);
    if (!made) {
        // An empty panel stands in, so the run goes on without it.
        platform::trace("error: quiz: the instructor panel cannot be made: " + made.error().describe());
        return std::make_shared<Monit>();
    }
    return *made;
}

std::shared_ptr<IResultatQcm> QcmViews::makeResultatQcm(
    std::shared_ptr<const qcmdata::SerieXml> pSerieXml, std::shared_ptr<qcmdata::User> pRecorder,
    const std::shared_ptr<platform::MovieClip>& pResultsClip, std::shared_ptr<const qcmdata::Config> pConfig,
    std::shared_ptr<qcm::MediasLoader> pMediaLoader, const platform::DisplayObjectContainerPtr& pArtContainer,
    const std::string& pAdviceText) {
    return std::make_shared<ResultatQcm>(*_library, std::move(pSerieXml), std::move(pRecorder), pResultsClip,
                                         std::move(pConfig), std::move(pMediaLoader), pArtContainer,
                                         pAdviceText);
}

}  // namespace modules
