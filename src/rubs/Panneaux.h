#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/XmlDocument.h"
#include "platform/geom/Point.h"
#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class TextField;
class TextFileLoader;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBase;
class ScrollTouchBaseX;
}  // namespace tirvel::ui

namespace rubs {

// The road-sign catalogue, screen [5]: a strip of category icons across the top (from
// DataFixe::mainPanneauxXML) and, once a category is chosen, its title in a name bar and a grid of
// its signs that scrolls. A tap on an icon reads the category's file from the installed folder
// ("Assets4/p/get_panos_<id>.xml") and fills the grid; a tap on a sign stores its index and the
// category's list in the data store and moves to the sign detail screen [9].
//
// Only the read asked for last counts: tapping another icon, opening a sign or leaving the screen
// drops the reads still in flight, so the grid never shows one category under another's title and
// the detail screen never sees the list change under it. A file that is not well-formed leaves the
// category shown as it was, and is traced. Nothing here is reported to the learner.
class Panneaux : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcPanneaux";
    static constexpr const char* kHintSymbol = "mcPanneauCatFirstLaunch";
    static constexpr const char* kNameBarSymbol = "PanneauxCatName";
    static constexpr const char* kCellSymbol = "mcItemPanneau";

    explicit Panneaux(const tirvel::display::RubNode& pData);
    ~Panneaux() override;

    void setSize(double pW, double pH) override;
    void close() override;

    // Where the grid puts its cells for a width, in pixels. The handset grid spreads its columns
    // from the left margin to the right one; a width with room for a single column centres it.
    // The tablet grid centres its columns with a right margin one gap wider than the left one.
    struct Grid {
        int columns = 1;
        double baseX = 0;
        double baseY = 0;
        double columnGap = 0;
        double rowGap = 0;
        // The width a single column is centred in; below 0 when the columns start at baseX.
        double centreIn = -1;

        platform::Point place(int pIndex, double pCellW, double pCellH) const;
    };
    static Grid gridFor(double pW, double pRatio, bool pTablet);

    // The file of a category, relative to the installed folder.
    static std::string categoryPath(const std::string& pIdCat);

    // What the tests read.
    struct Icon {
        std::shared_ptr<platform::DisplayObjectContainer> cell;
        std::string idCat;
        std::string titreCat;
    };
    const std::vector<Icon>& icons() const { return _icons; }
    const std::vector<std::shared_ptr<platform::DisplayObjectContainer>>& cells() const { return _cells; }
    std::shared_ptr<platform::DisplayObjectContainer> hint() const { return _mcInfoFirstLaunch; }
    std::shared_ptr<platform::DisplayObjectContainer> nameBar() const { return mcTfCat; }
    std::shared_ptr<platform::DisplayObjectContainer> grid() const { return _ctPanneaux; }
    std::shared_ptr<platform::DisplayObjectContainer> strip() const { return _ctPanneauxHead; }
    const std::string& currentTitleCat() const { return _currentTitleCat; }
    double ctBaseY() const { return _ctBaseY; }

  private:
    void build();
    void createMenu();
    void onReAddedToStage(platform::Event& pEvt);
    void showCat(platform::Event& pEvt);
    void onXmlCatLoaded(platform::Event& pEvt);
    void showCatName();
    void layCells(double pW);
    void goFull(platform::Event& pEvt);
    void dropReads();

    std::shared_ptr<platform::DisplayObjectContainer> _mcPanneaux;
    std::shared_ptr<platform::DisplayObjectContainer> _ctPanneauxHead;
    std::shared_ptr<platform::DisplayObject> _fdCat;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::DisplayObjectContainer> _ctPanneaux;
    std::shared_ptr<platform::DisplayObjectContainer> _mcInfoFirstLaunch;
    std::shared_ptr<platform::TextField> _hintTf;
    std::shared_ptr<platform::DisplayObjectContainer> mcTfCat;
    std::shared_ptr<platform::TextField> _tfCatName;
    std::shared_ptr<platform::DisplayObject> _catNameFd;
    double _tfCatNameY = 0;
    std::unique_ptr<tirvel::ui::ScrollTouchBase> stb;
    std::unique_ptr<tirvel::ui::ScrollTouchBaseX> stbMenu;
    std::shared_ptr<platform::TextFileLoader> xmlCatLoader;
    std::shared_ptr<const platform::XmlDocument> xmlCatStr;
    std::string _currentTitleCat;
    double _ctBaseY = 0;
    std::vector<Icon> _icons;
    std::vector<std::shared_ptr<platform::DisplayObjectContainer>> _cells;
    // The size every grid cell is placed by: the cell symbol's drawing at the grid's scale.
    platform::Point _cellSize;
    bool _categoryShown = false;
};

}  // namespace rubs
