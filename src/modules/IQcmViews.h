#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "src/modules/IMonit.h"
#include "src/modules/IOutils.h"
#include "src/modules/IResultatQcm.h"
#include "src/modules/ISurfaceDiapo.h"
#include "src/modules/ISurfaceTexte.h"
#include "src/modules/ITimerQ.h"

namespace platform {
class MovieClip;
}  // namespace platform

namespace qcm {
class MediasLoader;
}  // namespace qcm

namespace qcmdata {
class Config;
class SerieXml;
class User;
}  // namespace qcmdata

namespace modules {

// Makes the on-screen modules of a quiz run. The question loop creates each of them once per
// run through the factory it is given, so tests can hand it recording fakes; the application
// hands it the real views.
class IQcmViews {
  public:
    virtual ~IQcmViews() = default;

    // The slide surface, built inside the slide container.
    virtual std::shared_ptr<ISurfaceDiapo> makeSurfaceDiapo(
        const platform::DisplayObjectContainerPtr& pSlideContainer) = 0;
    // The text surface over the text-zone clip mc_ZoneTexteCl, in the run's library clip.
    virtual std::shared_ptr<ISurfaceTexte> makeSurfaceTexte(
        const platform::DisplayObjectContainerPtr& pTextZone,
        const platform::DisplayObjectContainerPtr& pArtContainer) = 0;
    // The tool bar over mcOutilsCl, with the initial always-correct tick and sound level.
    virtual std::shared_ptr<IOutils> makeOutils(const std::shared_ptr<platform::MovieClip>& pToolBarClip,
                                                bool pAlwaysCorrect = false, int pLevel = 4) = 0;
    // The answer countdown on the indicator mcIndicCl, pAnswerSeconds ticks of a second.
    virtual std::shared_ptr<ITimerQ> makeTimerQ(const std::shared_ptr<platform::MovieClip>& pIndicator,
                                                int pAnswerSeconds) = 0;
    virtual std::shared_ptr<IMonit> makeMonit() = 0;
    // The results screen over the clip ecranResultat.
    virtual std::shared_ptr<IResultatQcm> makeResultatQcm(
        std::shared_ptr<const qcmdata::SerieXml> pSerieXml, std::shared_ptr<qcmdata::User> pRecorder,
        const std::shared_ptr<platform::MovieClip>& pResultsClip,
        std::shared_ptr<const qcmdata::Config> pConfig, std::shared_ptr<qcm::MediasLoader> pMediaLoader,
        const platform::DisplayObjectContainerPtr& pArtContainer, const std::string& pAdviceText) = 0;
};

}  // namespace modules
