#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class Stage;
}  // namespace platform

namespace ui {

// The press feedback of the tile-like buttons (series tiles, history rows, lesson menu rows): a
// press darkens the tile's background child `fd` (red, green and blue offsets of -25); the
// release, the pointer leaving the tile and the first stage move with the button still down
// take it back to 0. While pressed it watches the stage's moves in the capture phase at
// priority 1, ahead of the touch scrollers. It hears the tile's pointer only while the tile is
// on a stage. Taking the feedback away never cancels the choice the release makes.
//
// A tile may instead have highlights, children hidden at rest (the profile rows): a press shows
// the one its picker names for the press point, and whatever takes the feedback away hides them
// all.
class PressFeedback {
  public:
    static constexpr double kPressedOffset = -25;
    // The highlight to show for a press at a point in the tile's own coordinates.
    using Picker = std::function<std::string(double pLocalX, double pLocalY)>;

    // pParts: the children that darken, the background "fd" unless told.
    explicit PressFeedback(platform::DisplayObjectContainer& pTile, std::vector<std::string> pParts = {"fd"});
    // pHighlights: the children a press shows, hidden here; pPick chooses among them.
    PressFeedback(platform::DisplayObjectContainer& pTile, std::vector<std::string> pHighlights,
                  Picker pPick);
    ~PressFeedback();
    PressFeedback(const PressFeedback&) = delete;
    PressFeedback& operator=(const PressFeedback&) = delete;

    // A press at the tile's origin; pressAt gives the point a highlight is picked by.
    void setMouseDown();
    void pressAt(double pLocalX, double pLocalY);
    void setMouseUp();
    void setMouseOut();
    bool pressed() const { return _pressed; }

  private:
    void listen();
    void setOffset(double pOffset);
    void showHighlight(const std::string& pName);
    void watchStage(bool pWatch);
    void onAdded(platform::Event& pEvent);
    void onRemoved(platform::Event& pEvent);
    void onStageMove(platform::Event& pEvent);

    platform::DisplayObjectContainer& _tile;
    std::vector<std::string> _parts;
    Picker _pick;
    platform::Stage* _stage = nullptr;
    bool _pressed = false;
    bool _watching = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace ui
