#pragma once

#include <memory>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObject;
class Event;
}  // namespace platform

namespace shell {

// The home background (screen "2" of the background layer, class name "BackgroundMain"): a
// fill that covers the stage and the home picture resting on the bottom edge. It lays itself
// out each time it comes on the stage and at every stage resize while it is there; a resize
// while it is away is caught up when it comes back.
//
// Its view is the library symbol "bgMain2014w" (on a tablet whose larger side is 1024 pixels
// or less, "bgMain2014"), with the fill "fd" and the picture "bmp".
class BackgroundMain : public tirvel::display::RubManager {
  public:
    static constexpr const char* kClassName = "BackgroundMain";
    static constexpr const char* kWideSymbol = "bgMain2014w";
    static constexpr const char* kSymbol = "bgMain2014";

    explicit BackgroundMain(const tirvel::display::RubNode& pData);
    ~BackgroundMain() override;

    // The symbol the layout uses for an application of that size.
    static const char* symbolFor(bool tabletLayout, double appW, double appH);

    std::shared_ptr<platform::DisplayObject> fd() const { return _fd; }
    std::shared_ptr<platform::DisplayObject> bmp() const { return _bmp; }

  private:
    void layOut();
    void layOutHandset(double stageW, double stageH, double fullW, double headerH);
    void layOutTablet(double stageH, double fullW, double headerH);
    void onAddedToStage(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void onStageResize(platform::Event& event);

    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::DisplayObject> _bmp;
    platform::Stage* _listenedStage = nullptr;
};

}  // namespace shell
