/*
 * Runs the statistics section by asking for its inner screens through MAIN_GORUB events, without
 * creating them itself. Entering the stage sets up the navigation, either the side menu or a tab
 * bar, and a choice made there comes back through onMenuChange or onTabTap and leaves as a new
 * request. onAdded and onRemoved take turns: each removes its own listener and installs the
 * other's. _tabBar and _tabs are set and cleared together, and are null when the bar is absent.
 */
#include "src/rubs/StatsContainer.h"

#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/input/MouseEvent.h"
#include "src/appdata/AppData.h"
#include "src/events/MenuLeftEvent.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/Header.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/appManager/RubManagerEvent.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using tirvel::appManager::RubManagerEvent;

namespace {

constexpr int kTabs = 4;
constexpr double kIphoneXLift = 44;
constexpr double kMarkedAlpha = 0.5;

tirvel::display::RubPathPtr statsPath(int child) {
    return tirvel::display::makeRubPath({6, child});
}

}  // namespace

StatsContainer::StatsContainer(const tirvel::display::RubNode& pData) : RubManager(pData) {
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &StatsContainer::onAdded);
}

StatsContainer::~StatsContainer() {
    // The menu is held by AppData, not by this object, so listeners left on it could call a
    // destroyed section.
    if (AppData::menuLeftRef) {
        AppData::menuLeftRef->removeEventListenersOf(this);
    }
}

std::shared_ptr<DisplayObjectContainer> StatsContainer::tab(int pIndex) const {
    // Indexes run from 0 to 3 and match the names "bt0" to "bt3"; the result is null while there
    // is no bar.
    return _tabs ? _tabs->child<DisplayObjectContainer>("bt" + std::to_string(pIndex)) : nullptr;
}

void StatsContainer::request(int pChild) {
    dispatchEvent(RubManagerEvent(RubManagerEvent::MAIN_GORUB, statsPath(pChild), true));
}

void StatsContainer::setSize(double pW, double pH) {
    if (auto shown = getCurrentInternalRub()) {
        shown->setSize(pW, pH);
    }
}

void StatsContainer::onAdded(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &StatsContainer::onAdded);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &StatsContainer::onRemoved);
    if (AppData::isTabletLayout) {
        if (!AppData::menuLeftRef) {
            return;
        }
        shell::MenuLeft& menu = *AppData::menuLeftRef;
        menu.addEventListener(events::MenuLeftEvent::ON_MENU_CHANGE, this, &StatsContainer::onMenuChange);
        // A menu that already holds these entries, with a screen open inside, is left as it is,
        // selection included. Otherwise it is filled again and its first item set; the change
        // listener is already in place by then.
        if (menu.idMenu != kMenuId || !getCurrentInternalRub()) {
            menu.drawIt(kMenuWidth, AppData::appH - menu.y());
            menu.setData({{"Historique", platform::Value::array({6, 1})},
                          {"Progression", platform::Value::array({6, 2})},
                          {"Répartition", platform::Value::array({6, 3})},
                          {"Comportement", platform::Value::array({6, 4})}},
                         kMenuId);
            menu.setItem(0);
        }
        menu.showMe(true);
        setSize(AppData::appW, AppData::appH);
        return;
    }
    if (numChildren() == 0) {
        buildTabBar();
    }
    request(2);
    // The history is requested last, which makes it the screen the section ends on and agrees with
    // the tab marked by buildTabBar.
    request(1);
    setSize(AppData::appW, AppData::appH);
    if (_tabBar && _tabBar->parent() == this) {
        // The requests may have added screens above the bar; the last child index brings it back
        // in front.
        setChildIndex(_tabBar, numChildren() - 1);
    }
}

void StatsContainer::onRemoved(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, this, &StatsContainer::onRemoved);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &StatsContainer::onAdded);
    if (AppData::isTabletLayout) {
        if (AppData::menuLeftRef) {
            AppData::menuLeftRef->removeEventListener(events::MenuLeftEvent::ON_MENU_CHANGE, this,
                                                      &StatsContainer::onMenuChange);
        }
        return;
    }
    // Emptying the container is what makes numChildren() zero on the next entry, so that onAdded
    // builds a new bar.
    removeChildren();
    _tabBar.reset();
    _tabs.reset();
}

void StatsContainer::buildTabBar() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kTabBarSymbol);
    if (!made) {
        platform::trace("error: statistics: " + made.error().describe());
        return;
    }
    _tabBar = *made;
    auto fd = _tabBar->getChildByName("fd");
    _tabs = _tabBar->child<DisplayObjectContainer>("ct");
    if (!fd || !_tabs) {
        platform::trace(std::string("error: statistics: ") + kTabBarSymbol +
                        " lacks its background or its tabs");
        _tabBar.reset();
        _tabs.reset();
        return;
    }
    const double r = AppData::ratio;
    fd->setWidth(AppData::appW);
    fd->setHeight(fd->height() * r);
    shell::AppUtils::changeInnerRatio(*_tabs);
    // The position uses the bar's scaled height, so both height changes above must come first.
    _tabBar->setY(std::round(AppData::appH - _tabBar->height() - SectionMetrics::headerHeight()));
    if (AppData::isIphoneX) {
        // Raising the bar by 44 and making its background 44 taller keeps the lower edge in place:
        // a background from 820 to 920 becomes one from 776 to 920.
        _tabBar->setY(_tabBar->y() - kIphoneXLift);
        fd->setHeight(fd->height() + kIphoneXLift);
    }
    for (int i = 0; i < kTabs; ++i) {
        if (auto t = tab(i)) {
            // With its children out of mouse handling, the tab itself is the event target, which
            // onTabTap compares against.
            t->setMouseChildren(false);
        }
    }
    _tabs->setX((AppData::appW - _tabs->width()) / 2);
    _tabs->addEventListener(platform::MouseEvent::CLICK, this, &StatsContainer::onTabTap);
    markTab(0);
    addChild(_tabBar);
}

void StatsContainer::markTab(int pIndex) {
    for (int i = 0; i < kTabs; ++i) {
        auto t = tab(i);
        if (auto fd = t ? t->getChildByName("fd") : nullptr) {
            fd->setAlpha(i == pIndex ? kMarkedAlpha : 1);
        }
    }
}

void StatsContainer::onTabTap(platform::Event& pEvent) {
    for (int i = 0; i < kTabs; ++i) {
        if (auto t = tab(i); t && pEvent.target() == t.get()) {
            markTab(i);
            // Tabs count from 0 and screens from 1: the tab at index 2 asks for [6,3].
            request(i + 1);
            if (_tabBar && _tabBar->parent() == this) {
                setChildIndex(_tabBar, numChildren() - 1);
            }
            return;
        }
    }
}

void StatsContainer::onMenuChange(platform::Event& pEvent) {
    auto* change = dynamic_cast<events::MenuLeftEvent*>(&pEvent);
    if (!change) {
        return;
    }
    auto path = std::make_shared<tirvel::display::RubPath>();
    // The menu value is the array given to setData, so {6, 2} becomes the path [6,2]. Ids may be
    // text or numbers, and each keeps its kind.
    for (const platform::Value& id : change->value().elements()) {
        path->emplace_back(id.isString() ? tirvel::display::RubId(id.text())
                                         : tirvel::display::RubId(id.asNumber()));
    }
    dispatchEvent(RubManagerEvent(RubManagerEvent::MAIN_GORUB, path, true));
    if (AppData::headerMenuRef) {
        AppData::headerMenuRef->forceTitle(kTitle);
    }
}

}  // namespace rubs
