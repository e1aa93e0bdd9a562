#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Value.h"
#include "platform/display/Sprite.h"

namespace platform {
class DisplayObjectContainer;
class Library;
class MouseEvent;
class Shape;
}  // namespace platform

namespace shell {

// The panel at the left edge of the screen, under the header: a list of rows of which one can
// be selected. In the tablet layout it lists the kinds of test, the statistics views or the rows
// of the lesson menu shown; in the handset layout nothing draws it and it stays 0 wide. It never
// adds or removes itself: showMe only asks the shell (SHOW_ME). A tap on a row selects it and
// sends ON_MENU_CHANGE with the row's id (events::MenuLeftEvent). Screens use its width as their
// left offset whether or not it is shown.
//
// Each row is an instance of the library symbol "mcItemMenuListe": background "fd", label "tf",
// arrow "fleche" and bottom separator "separ".
class MenuLeft : public platform::Sprite {
  public:
    static constexpr const char* kRowSymbol = "mcItemMenuListe";
    static constexpr uint32_t kPanelColor = 0xF8F8F8;
    static constexpr uint32_t kRowColor = 0xF8F8F8;
    static constexpr uint32_t kArrowColor = 0x666666;
    static constexpr uint32_t kLabelColor = 0x000000;
    static constexpr uint32_t kSelectedColor = 0x0B95E2;
    static constexpr uint32_t kSelectedTextColor = 0xFFFFFF;
    static constexpr uint32_t kMarkedColor = 0x0B95E2;

    // A row: its label, then the id sent back when it is picked.
    using Entry = std::pair<std::string, platform::Value>;

    // Rows are made from the library, which must outlive the panel.
    explicit MenuLeft(const platform::Library& library);
    ~MenuLeft() override;

    // The menu id last given to setData.
    std::string idMenu;

    // Keeps pW (design units) as the panel width and draws the background pW x ratio wide and
    // pH pixels high.
    void drawIt(double pW, double pH);
    // Draws the background again with the kept width and the height pH; nothing before drawIt.
    void setSize(double pW, double pH);
    // Replaces the rows; none is selected afterwards.
    void setData(const std::vector<Entry>& pData, const std::string& pIdMenu);
    // Picks the row at index pId as a tap would (ON_MENU_CHANGE is sent before it returns).
    void setItem(int pId);
    // Marks the first row whose id's first element equals pId, loosely compared.
    void setItemHistoFl(const platform::Value& pId);
    // Asks the shell to show (true) or hide (false) the panel.
    void showMe(bool pState);

    int rowCount() const { return static_cast<int>(_rows.size()); }
    std::shared_ptr<platform::DisplayObjectContainer> row(int index) const;
    bool locked(int index) const;

  private:
    struct Row {
        std::shared_ptr<platform::DisplayObjectContainer> clip;
        platform::Value id;
        bool locked = false;
    };
    enum class Look { Rest, Selected, Marked };

    void drawBackground(double pH);
    void setLook(Row& row, Look look);
    Row* rowOf(const platform::MouseEvent& event);
    void press(Row& row);
    void release(Row& row);
    void pick(Row& row);
    void onRowDown(platform::MouseEvent& event);
    void onRowOut(platform::MouseEvent& event);
    void onRowClick(platform::MouseEvent& event);

    const platform::Library& _library;
    std::shared_ptr<platform::Shape> _fd;
    std::shared_ptr<platform::Sprite> _ct;
    std::optional<double> _width;
    std::vector<Row> _rows;
};

}  // namespace shell
