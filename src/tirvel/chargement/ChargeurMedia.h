#pragma once

#include <memory>
#include <string>

#include "platform/clip/Loader.h"
#include "platform/clip/LoaderInfo.h"
#include "platform/core/Result.h"
#include "platform/display/Sprite.h"

namespace tirvel::chargement {

// Loads one picture or animation file into its inner loader (its only child), sends the
// loader's notices on as its own, smooths a loaded picture and fits what it loaded into a box,
// keeping the aspect ratio. Create with std::make_shared.
//
// A caller that holds the file's bytes loads them through cli()->loader() and listens on cli()
// itself: such a load is neither forwarded, smoothed nor fitted here.
class ChargeurMedia : public platform::Sprite {
  public:
    static constexpr const char* ON_NOT_FOUND = "notFound";

    // The box to fit each load into (-1: no fitting), the smoothing of loaded pictures, and
    // whether content smaller than the box may be enlarged to it.
    explicit ChargeurMedia(double pLargeur = -1, double pHauteur = -1, bool pLissage = true,
                           bool pOverSize = false);
    ~ChargeurMedia() override;

    // Starts loading a file; its notices come later from this object: "open", "progress",
    // "init", then "complete", or "notFound" when the file cannot be read. Documents are data
    // only: nothing they hold runs or joins the application's classes.
    platform::Status load(const std::string& pURL);
    // Stops a load under way and unloads the content, stopping everything it plays.
    void close();
    // Scales this object so that the loaded content's nominal size fits pLargeur x pHauteur:
    // only down, unless overSize is set. Nothing with a width of -1; a height of -1 leaves the
    // width alone to decide. Needs loaded content.
    void resize(double pLargeur = -1, double pHauteur = -1);

    // The inner loader's content information: its content once loaded, the loader, the nominal
    // size and the loading notices.
    const std::shared_ptr<platform::LoaderInfo>& cli() const { return _loader->contentLoaderInfo(); }

    bool overSize() const { return _overSize; }
    void setOverSize(bool pOverSize) { _overSize = pOverSize; }

  private:
    void arm();
    void disarm();
    void forward(platform::Event& event);
    void onComplete(platform::Event& event);
    void onIoError(platform::Event& event);

    platform::LoaderPtr _loader;
    double _largeur;
    double _hauteur;
    bool _lissage;
    bool _overSize;
    bool _armed = false;
};

}  // namespace tirvel::chargement
