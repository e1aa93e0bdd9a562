#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "src/tirvel/display/RubManager.h"
#include "src/ui/ButtonSerie.h"

namespace platform {
class Event;
class Sprite;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBase;
}  // namespace tirvel::ui

namespace rubs {

// The screen shared by the four series grids: one tile per series of the kind, in the order of
// the kind's id list, each with its thumbnail, its number in the kind and the marker read from
// the active profile's done list. A release over a tile stores the series and the kind's mode in
// the data store and sends "ON_QCM_LAUNCH_REQUEST" on the screen. Each time the screen comes on
// stage it reads the markers again and lays itself out.
class SerieGrid : public tirvel::display::RubManager {
  public:
    struct Family {
        std::vector<platform::Value> ids;
        // The done list in the profile's obPerso.
        const char* doneList;
        const char* mode;
        // Older profiles may lack this kind's list; the data store then creates both newer lists.
        bool mayLackList;
        bool scrolls;
    };

    SerieGrid(const tirvel::display::RubNode& pData, Family pFamily);
    ~SerieGrid() override;

    void setSize(double pW, double pH) override;

    // 0 never finished, 1 passed at least once, 2 finished without passing, by the first entry
    // of the kind's done list whose id is strictly equal to pId.
    int getSeriePerformed(const platform::Value& pId);

    platform::Value idSerieSelected;
    const std::vector<std::shared_ptr<ui::ButtonSerie>>& tiles() const { return _tiles; }
    std::shared_ptr<platform::Sprite> ctItem() const { return _ctItem; }
    const tirvel::ui::ScrollTouchBase* scroller() const { return _scroller.get(); }

  private:
    void createList();
    void addThumbnail(ui::ButtonSerie& pTile, const platform::Value& pId);
    void placeTiles(double pW, int pColumns, double pX0, double pGap);
    void onReAddedToStage(platform::Event& pEvent);
    void onItemSerieClicked(platform::Event& pEvent);

    Family _family;
    double _ctBaseY = 0;
    double _designWidth = 0;
    std::shared_ptr<platform::Sprite> _ctItem;
    std::unique_ptr<tirvel::ui::ScrollTouchBase> _scroller;
    std::vector<std::shared_ptr<ui::ButtonSerie>> _tiles;
};

}  // namespace rubs
