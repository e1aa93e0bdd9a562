#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class Event;
class MouseEvent;
class Sprite;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBase;
}

namespace ui {
class ButtonCoursMenu;
}

namespace rubs {

// A lesson menu of the handset layout (screen ["4", menu id]): a full-screen list of its
// `item` rows, one ButtonCoursMenu each, stacked from the top in document order, under a touch
// scroller that works only when the list is taller than the screen below the header. The
// summary "0" has taller rows with a larger title.
//
// A tap on a row (a release that does not end a drag) forces the next header title to the row's
// text with the back label "Retour" and asks for ["4", id] (a menu) or, for a page group, notes
// the group in CoursManager and asks for ["10"]; both moves are recorded in the history. The list
// is built once, when the menu is first entered.
class CoursMenu : public tirvel::display::RubManager {
  public:
    // Design sizes of the summary's rows.
    static constexpr double kSummaryTitleSize = 18;
    static constexpr double kSummaryRowHeight = 70;
    // The arrow's right margin, in design units.
    static constexpr double kArrowMargin = 26;
    // How marked and plain rows show their background.
    static constexpr double kMarkedAlpha = 0.1;

    explicit CoursMenu(const tirvel::display::RubNode& pData);
    ~CoursMenu() override;

    // Marks the rows whose id equals pId (its background almost transparent) and unmarks the others.
    void setBackItemInfo(const std::string& pId);

    const std::vector<std::shared_ptr<ui::ButtonCoursMenu>>& rows() const { return _rows; }
    std::shared_ptr<platform::Sprite> list() const { return _list; }
    tirvel::ui::ScrollTouchBase* scroller() const { return _scroller.get(); }
    bool scrolls() const { return _scrolls; }

  private:
    void build();
    platform::Status addRow(const platform::XmlElement& pItem, bool pSummary);
    void onRowTap(platform::MouseEvent& pEvent);

    std::shared_ptr<platform::Sprite> _list;
    std::unique_ptr<tirvel::ui::ScrollTouchBase> _scroller;
    std::vector<std::shared_ptr<ui::ButtonCoursMenu>> _rows;
    bool _scrolls = false;
};

}  // namespace rubs
