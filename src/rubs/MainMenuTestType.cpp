#include "src/rubs/MainMenuTestType.h"

#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/events/MenuLeftEvent.h"
#include "src/rubs/SectionMetrics.h"
#include "src/shell/Footer.h"
#include "src/shell/Header.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/appManager/RubManagerEvent.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace rubs {

using appdata::AppData;
using platform::DisplayObjectContainer;
using tirvel::appManager::RubManagerEvent;

MainMenuTestType::MainMenuTestType(const tirvel::display::RubNode& pData) : RubManager(pData) {
    if (AppData::isTabletLayout) {
        addEventListener(platform::Event::ADDED_TO_STAGE, this, &MainMenuTestType::onAdded);
    } else {
        buildList();
    }
}

MainMenuTestType::~MainMenuTestType() {
    if (AppData::menuLeftRef) {
        AppData::menuLeftRef->removeEventListenersOf(this);
    }
}

void MainMenuTestType::buildList() {
    auto made = shell::LayoutAssets::library().createAs<DisplayObjectContainer>(kSymbol);
    if (!made) {
        platform::trace("error: tests section: " + made.error().describe());
        return;
    }
    _artwork = *made;
    _ct = _artwork->child<DisplayObjectContainer>("ct");
    if (!_ct) {
        platform::trace(std::string("error: tests section: ") + kSymbol + " has no list \"ct\"");
        return;
    }
    _ct->addEventListener(platform::MouseEvent::MOUSE_UP, this, &MainMenuTestType::onRowReleased);
    const double r = AppData::ratio;
    const double footer = AppData::footerMenuRef ? AppData::footerMenuRef->height() : 0;
    const double header = SectionMetrics::headerHeight();
    const double visible = AppData::appH - 2 * footer - 2 * _ct->y() - (AppData::isIOS7p ? 40 * r : 0);
    _scroller = std::make_unique<tirvel::ui::ScrollTouchBase>(
        _ct, visible, _ct->y(),
        tirvel::ui::LimitMouseDown{SectionMetrics::menuWidth(), static_cast<double>(AppData::appW), header,
                                   static_cast<double>(AppData::appH)},
        false, true);
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        auto row = _ct->child<DisplayObjectContainer>(kKinds[i].row);
        if (!row) {
            platform::trace(std::string("error: tests section: no row ") + kKinds[i].row);
            continue;
        }
        _rows[i] = row;
        row->setMouseChildren(false);
        auto tf = row->child<platform::TextField>("tf");
        auto fd = row->getChildByName("fd");
        auto fleche = row->getChildByName("fleche");
        if (tf) {
            tf->setText(kKinds[i].label);
            tf->setAutoSize(platform::TextFieldAutoSize::Left);
            shell::AppUtils::setFont(*tf, AppData::defaultBoldFont);
            shell::AppUtils::changePropRatio(*tf, true, true, false, false, true);
        }
        for (const auto& part : {fd, fleche}) {
            if (part) {
                shell::AppUtils::changePropRatio(*part);
            }
        }
        row->setX(row->x() * r);
        row->setY(row->y() * r);
        if (fd) {
            fd->setWidth(AppData::appW);
        }
        if (fleche) {
            fleche->setX(AppData::appW - 26 * r);
        }
    }
    addChild(_artwork);
    _scroller->setEnable(!(AppData::appH - header > _ct->height()));
}

void MainMenuTestType::onRowReleased(platform::Event& pEvent) {
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        if (_rows[i] && pEvent.target() == _rows[i].get()) {
            const int child = static_cast<int>(i) + 1;
            dispatchEvent(
                RubManagerEvent(RubManagerEvent::MAIN_GORUB, tirvel::display::makeRubPath({3, child})));
            return;
        }
    }
}

void MainMenuTestType::setSize(double pW, double pH) {
    if (!AppData::isTabletLayout) {
        return;
    }
    if (auto shown = getCurrentInternalRub()) {
        shown->setSize(pW, pH);
    }
}

void MainMenuTestType::onAdded(platform::Event& pEvent) {
    if (pEvent.target() != this || !AppData::menuLeftRef) {
        return;
    }
    shell::MenuLeft& menu = *AppData::menuLeftRef;
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &MainMenuTestType::onAdded);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, this, &MainMenuTestType::onRemoved);
    menu.addEventListener(events::MenuLeftEvent::ON_MENU_CHANGE, this, &MainMenuTestType::onMenuChange);
    if (menu.idMenu != kMenuId) {
        menu.drawIt(kMenuWidth, AppData::appH - menu.y());
        std::vector<shell::MenuLeft::Entry> entries;
        for (int i = 0; i < static_cast<int>(kKinds.size()); ++i) {
            entries.emplace_back(kKinds[static_cast<std::size_t>(i)].label, platform::Value::array({3, i}));
        }
        menu.setData(entries, kMenuId);
    }
    menu.setItem(0);
    menu.showMe(true);
    setSize(AppData::appW, AppData::appH);
}

void MainMenuTestType::onRemoved(platform::Event& pEvent) {
    if (pEvent.target() != this) {
        return;
    }
    if (AppData::menuLeftRef) {
        AppData::menuLeftRef->removeEventListener(events::MenuLeftEvent::ON_MENU_CHANGE, this,
                                                  &MainMenuTestType::onMenuChange);
    }
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, this, &MainMenuTestType::onRemoved);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &MainMenuTestType::onAdded);
}

void MainMenuTestType::onMenuChange(platform::Event& pEvent) {
    auto* change = dynamic_cast<events::MenuLeftEvent*>(&pEvent);
    if (!change) {
        return;
    }
    const platform::Value path = change->value();
    auto rubPath = std::make_shared<tirvel::display::RubPath>();
    for (const platform::Value& id : path.elements()) {
        rubPath->emplace_back(id.isString() ? tirvel::display::RubId(id.text())
                                            : tirvel::display::RubId(id.asNumber()));
    }
    dispatchEvent(RubManagerEvent(RubManagerEvent::MAIN_GORUB, rubPath, true));
    if (AppData::headerMenuRef) {
        AppData::headerMenuRef->forceTitle(kTitle);
    }
}

}  // namespace rubs
