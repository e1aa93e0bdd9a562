#pragma once

#include <memory>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class MouseEvent;
}  // namespace platform

namespace rubs {

// The pages screen, screen "10": a screen container over the lesson pages of
// data::DataCours::lecours that shows the pages of the group chosen last
// (CoursManager::idPageSelected) one at a time, from the first, and pages through them with the
// lesson footer's Prev and Next (AppData::footerCoursRef, its buttons `btPrev` and `btNext`).
// Paging stays inside the screen: nothing enters the history and the header keeps its texts;
// Prev slides backwards. Each arrival lays the footer and the page out for the application size
// and starts the group again; each departure drops the pages, so the next visit rebuilds them.
// The side-menu driver's ON_GO_PAGE starts the (new) group again while the screen shows.
class CoursContenu : public tirvel::display::RubManager {
  public:
    explicit CoursContenu(const tirvel::display::RubNode& pData);
    ~CoursContenu() override;

    void setSize(double pW, double pH) override;

    // The position in the group of the page shown.
    int position() const { return _position; }

  private:
    void onStage(platform::Event& pEvent);
    void onGoPage(platform::Event& pEvent);
    void onFooterTap(platform::MouseEvent& pEvent);
    void directGoRub();
    void showPage();
    void iniFooter(double pW, double pH);

    std::shared_ptr<platform::DisplayObjectContainer> _btPrev;
    std::shared_ptr<platform::DisplayObjectContainer> _btNext;
    int _position = 0;
};

}  // namespace rubs
