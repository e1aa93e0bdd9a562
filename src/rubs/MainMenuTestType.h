#pragma once

#include <array>
#include <memory>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObjectContainer;
class Event;
}  // namespace platform

namespace tirvel::ui {
class ScrollTouchBase;
}  // namespace tirvel::ui

namespace rubs {

// The entry of the tests section, listing the six kinds of test. In the handset layout it is
// screen [3,0]: a scrolling list whose rows open the sibling screens [3,1] to [3,6], recorded in
// the history. In the tablet layout it is screen 3 itself: it fills the side menu with the six
// kinds (menu "series") and shows the chosen child [3,0] to [3,5] beside it, without history,
// the header forced to "Les tests".
class MainMenuTestType : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcMainSerieTypeSelector";
    static constexpr const char* kMenuId = "series";
    static constexpr double kMenuWidth = 250;
    static constexpr const char* kTitle = "Les tests";

    struct Kind {
        const char* label;
        const char* row;
    };
    static constexpr std::array<Kind, 6> kKinds = {{{"Tests séries", "btSeries"},
                                                    {"Tests thématiques", "btThema"},
                                                    {"Examen blanc", "btExam"},
                                                    {"Questions orales", "btOral"},
                                                    {"Pièges", "btPiege"},
                                                    {"Recyclage", "btRecyclage"}}};

    explicit MainMenuTestType(const tirvel::display::RubNode& pData);
    ~MainMenuTestType() override;

    void setSize(double pW, double pH) override;

    // Handset layout: the rows in table order, and the list's scroller.
    const std::array<std::shared_ptr<platform::DisplayObjectContainer>, 6>& rows() const { return _rows; }
    const tirvel::ui::ScrollTouchBase* scroller() const { return _scroller.get(); }

  private:
    void buildList();
    void onRowReleased(platform::Event& pEvent);
    void onAdded(platform::Event& pEvent);
    void onRemoved(platform::Event& pEvent);
    void onMenuChange(platform::Event& pEvent);

    std::shared_ptr<platform::DisplayObjectContainer> _artwork;
    std::shared_ptr<platform::DisplayObjectContainer> _ct;
    std::array<std::shared_ptr<platform::DisplayObjectContainer>, 6> _rows;
    std::unique_ptr<tirvel::ui::ScrollTouchBase> _scroller;
};

}  // namespace rubs
