#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/XmlElement.h"
#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MouseEvent;
class SqlConnection;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBase;
}

namespace rubs {

// One lesson page (a `rub` of data::DataCours::lecours): its one to four frames laid out on a
// grid of two columns and two rows under the header, rebuilt from scratch each time the page
// comes on the stage and at every setSize. A frame (library symbol mcPageCadre: background `fd`,
// title band `fdH`, title `tfTitre`) shows a title, a thumbnail from the lesson pack under its
// overlay bitmap (surImg1 to surImg4 by span), or a text (mcTfContentCoursCadre, `tfContent`)
// that scrolls by touch inside the frame when it is taller than the band left below its top.
// A frame with a narration, a full medium or a video is a hot spot: a tap on its background
// writes the medium into CoursManager's hand-over fields and opens the media player.
class CoursPage : public tirvel::display::RubManager {
  public:
    // What a frame shows and where, in pixels of the page.
    struct Frame {
        std::shared_ptr<platform::DisplayObjectContainer> view;
        double x = 0, y = 0, width = 0, height = 0;
        // The hot spot: the mode ("son", "img", "video", or empty), the medium and the picture
        // shown with a narration.
        std::string mode, lien, lienImRef;
        std::shared_ptr<platform::DisplayObject> text;
        std::shared_ptr<tirvel::ui::ScrollTouchBase> scroller;
        std::shared_ptr<platform::DisplayObject> thumbnail;
    };

    explicit CoursPage(const tirvel::display::RubNode& pData);
    ~CoursPage() override;

    void setSize(double pW, double pH) override;

    double marge() const { return _marge; }
    double marge0() const { return _marge0; }
    double caseWidth() const { return _caseWidth; }
    double caseHeight() const { return _caseHeight; }
    const std::vector<Frame>& frames() const { return _frames; }

  private:
    void onAddedToStage(platform::Event& pEvent);
    void createPage(double pW, double pH);
    void createItem(const platform::XmlElement& pCadre, double pX, double pY, platform::SqlConnection* pPack);
    void addThumbnail(Frame& pFrame, const platform::XmlElement& pCadre, double pBandHeight,
                      platform::SqlConnection* pPack);
    void addText(Frame& pFrame, const platform::XmlElement& pCadre, double pTop, double pRoom);
    void onFrameTap(platform::MouseEvent& pEvent);

    std::string _pageId;
    double _marge = 0;
    double _marge0 = 0;
    double _caseWidth = 0;
    double _caseHeight = 0;
    int _lastNbCase = 0;
    std::vector<Frame> _frames;
    // Bumped at each rebuild, so that a thumbnail decoded for an earlier build is dropped.
    std::shared_ptr<int> _build = std::make_shared<int>(0);
};

}  // namespace rubs
