#pragma once

#include <memory>
#include <string>

#include "src/appdata/AppData.h"
#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class Stage;
class TextField;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBase;
}  // namespace tirvel::ui

namespace rubs {

// The sign detail screen, screen [9]: the sign tapped in the catalogue, enlarged, with its name
// and its explanation under it, which scrolls when it is longer than the room left. Dragging the
// picture sideways steps to the previous or the next sign of the category; at most three cells
// exist, the sign shown and its two neighbours, just off the screen's edges.
//
// Each show reads the category's list and the tapped index from the data store and keeps that
// list for the visit, so the screen never steps through another category's list nor past its
// end. On a handset the device may turn while the screen is shown: landscape goes full screen
// with the header hidden (ON_GO_ORIENTATION_LANDSCAPE), portrait brings both back
// (ON_GO_ORIENTATION_DEFAULT). On a tablet both orientations share one layout, done again at every
// resize.
class PanneauxFull : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcPanneauxCat";
    static constexpr const char* kCellSymbol = "mcItemPanneau";

    explicit PanneauxFull(const tirvel::display::RubNode& pData);
    ~PanneauxFull() override;

    void setSize(double pW, double pH) override;

    // What a release does with the current cell at x, D wide, on a screen W wide: a step needs the
    // cell dragged by more than a quarter of the width left free around it.
    enum class Release { Next, BackFromLast, Previous, BackFromFirst, Base };
    static Release releaseOf(double pW, double pD, double pX, bool pHasNext, bool pHasPrevious);
    // The scale of a sign's picture in its cell, and D, the width of the picture's stage at that
    // scale: every cell is placed by D, whether its picture is decoded yet or not and whatever
    // part of its stage the sign's drawing covers, so that every sign stands centred.
    static double pictureScale();
    static double pictureWidth();

    // What the tests read.
    int currentId() const { return _currentId; }
    std::shared_ptr<platform::DisplayObjectContainer> previousPanneau() const { return _previous.cell; }
    std::shared_ptr<platform::DisplayObjectContainer> currentPanneau() const { return _current.cell; }
    std::shared_ptr<platform::DisplayObjectContainer> nextPanneau() const { return _next.cell; }
    std::shared_ptr<platform::DisplayObjectContainer> row() const { return _ctPanneaux; }
    std::shared_ptr<platform::TextField> titre() const { return _tfTitre; }
    std::shared_ptr<platform::TextField> description() const { return _tf; }
    std::shared_ptr<platform::DisplayObjectContainer> descHolder() const { return _mcDesc; }
    std::shared_ptr<platform::DisplayObject> topStrip() const { return _msk; }
    std::shared_ptr<platform::DisplayObject> bottomStrip() const { return _msk2; }
    const tirvel::ui::ScrollTouchBase* scroller() const { return _stb.get(); }
    bool landscape() const { return _landscape; }

  private:
    struct Cell {
        std::shared_ptr<platform::DisplayObjectContainer> cell;
        double lastPosX = 0;
        explicit operator bool() const { return cell != nullptr; }
    };
    enum class Position { Previous, Current, Next };

    void build();
    void onAdded(platform::Event& pEvt);
    void onRemoved(platform::Event& pEvt);
    int lastIndex() const { return static_cast<int>(_list.panneaux.size()) - 1; }
    double stageWidth() const;
    bool createPanneau(int pIndex, Position pPosition);
    bool createNext(bool pStep);
    bool createPrevious(bool pStep);
    void showCurrentDescription();
    void dropCell(Cell& pCell);
    void clearCells();
    void slide(const Cell& pCell, double pX, double pSeconds);
    void panneauxGoBasePosition(double pW);
    void setDefaultOrientation(double pW, double pH);
    void setLandscapeOrientation(double pW, double pH);
    void setTabletLayout(double pW, double pH);
    void layText(double pX, double pW);
    void placeScroller(double pW, double pH, double pStageTop);
    double nameBottom(bool pTextHeight) const;
    void onDown(platform::Event& pEvt);
    void onMove(platform::Event& pEvt);
    void onUp(platform::Event& pEvt);
    void listenToDrag(bool pOn);

    std::shared_ptr<platform::DisplayObjectContainer> _mcPanneauxCat;
    std::shared_ptr<platform::DisplayObjectContainer> _ctPanneaux;
    std::shared_ptr<platform::TextField> _tfTitre;
    std::shared_ptr<platform::DisplayObjectContainer> _mcDesc;
    std::shared_ptr<platform::TextField> _tf;
    std::shared_ptr<platform::DisplayObject> _msk;
    std::shared_ptr<platform::DisplayObject> _msk2;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::unique_ptr<tirvel::ui::ScrollTouchBase> _stb;
    std::weak_ptr<platform::Stage> _stage;

    appdata::PanneauxList _list;
    int _currentId = 0;
    Cell _previous;
    Cell _current;
    Cell _next;
    bool _isPrevious = false;
    bool _isNext = false;
    double _posXMouseBase = 0;
    bool _dragging = false;
    bool _landscape = false;
    int _layoutRun = 0;
};

}  // namespace rubs
