#pragma once

#include <array>
#include <memory>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObjectContainer;
class Event;
}  // namespace platform

namespace rubs {

// The statistics section, screen 6, with its four screens [6,1] to [6,4] (history, progress
// graph, theme rates, listening advice), always opened on the history. In the handset layout it
// offers them through a tab bar at the bottom, rebuilt on every entry; in the tablet layout
// through the side menu (menu "stats", 225 units wide), the header forced to "Les statistiques".
// Every move it asks for is kept out of the history.
class StatsContainer : public tirvel::display::RubManager {
  public:
    static constexpr const char* kTabBarSymbol = "ctFooterMenuStats";
    static constexpr const char* kMenuId = "stats";
    static constexpr double kMenuWidth = 225;
    static constexpr const char* kTitle = "Les statistiques";

    explicit StatsContainer(const tirvel::display::RubNode& pData);
    ~StatsContainer() override;

    void setSize(double pW, double pH) override;

    // Handset layout: the tab bar of the current entry, none off the display.
    std::shared_ptr<platform::DisplayObjectContainer> tabBar() const { return _tabBar; }
    std::shared_ptr<platform::DisplayObjectContainer> tab(int pIndex) const;

  private:
    void buildTabBar();
    void markTab(int pIndex);
    void request(int pChild);
    void onTabTap(platform::Event& pEvent);
    void onAdded(platform::Event& pEvent);
    void onRemoved(platform::Event& pEvent);
    void onMenuChange(platform::Event& pEvent);

    std::shared_ptr<platform::DisplayObjectContainer> _tabBar;
    std::shared_ptr<platform::DisplayObjectContainer> _tabs;
};

}  // namespace rubs
