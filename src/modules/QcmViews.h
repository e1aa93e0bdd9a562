/*
 * Declares the factory that turns clips and quiz data into view objects handed out as shared
 * pointers to interfaces. One library, given at construction, serves the views that need it.
 */
#pragma once

#include <memory>

#include "src/modules/IQcmViews.h"

namespace platform {
// A forward declaration is enough because only a shared_ptr to the library is held here; code that
// dereferences it must include Library.h.
class Library;
}  // namespace platform

namespace modules {

// The real views of a quiz run, made from the layout's library: the factory the application
// hands to the question loop (tests hand it recording fakes instead).
class QcmViews : public IQcmViews {
  public:
    explicit QcmViews(std::shared_ptr<platform::Library> pLibrary);

    std::shared_ptr<ISurfaceDiapo> makeSurfaceDiapo(
        const platform::DisplayObjectContainerPtr& pSlideContainer) override;
    std::shared_ptr<ISurfaceTexte> makeSurfaceTexte(
        const platform::DisplayObjectContainerPtr& pTextZone,
        const platform::DisplayObjectContainerPtr& pArtContainer) override;
    // Default arguments are chosen by the static type of the call. These apply to calls made on a
    // QcmViews; calls through IQcmViews use the ones declared there.
    std::shared_ptr<IOutils> makeOutils(const std::shared_ptr<platform::MovieClip>& pToolBarClip,
                                        bool pAlwaysCorrect = false, int pLevel = 4) override;
    std::shared_ptr<ITimerQ> makeTimerQ(const std::shared_ptr<platform::MovieClip>& pIndicator,
                                        int pAnswerSeconds) override;
    std::shared_ptr<IMonit> makeMonit() override;
    std::shared_ptr<IResultatQcm> makeResultatQcm(std::shared_ptr<const qcmdata::SerieXml> pSerieXml,
                                                  std::shared_ptr<qcmdata::User> pRecorder,
                                                  const std::shared_ptr<platform::MovieClip>& pResultsClip,
                                                  std::shared_ptr<const qcmdata::Config> pConfig,
                                                  std::shared_ptr<qcm::MediasLoader> pMediaLoader,
                                                  const platform::DisplayObjectContainerPtr& pArtContainer,
                                                  const std::string& pAdviceText) override;

  private:
    // Shared ownership keeps the library alive for as long as the factory exists.
    std::shared_ptr<platform::Library> _library;
};

}  // namespace modules
