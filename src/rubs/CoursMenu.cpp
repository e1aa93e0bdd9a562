#include "src/rubs/CoursMenu.h"

#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/rubs/CoursManager.h"
#include "src/shell/Header.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/appManager/RubManagerEvent.h"
#include "src/tirvel/ui/ScrollTouchBase.h"
#include "src/ui/ButtonCoursMenu.h"

namespace rubs {

using appdata::AppData;
using shell::AppUtils;
using tirvel::appManager::RubManagerEvent;
using ui::ButtonCoursMenu;

namespace {

double headerHeight() {
    return AppData::headerMenuRef ? AppData::headerMenuRef->currentHeigth : 0;
}

}  // namespace

CoursMenu::CoursMenu(const tirvel::display::RubNode& pData) : RubManager(pData) {
    build();
}

CoursMenu::~CoursMenu() = default;

void CoursMenu::build() {
    _list = std::make_shared<platform::Sprite>();
    addChild(_list);
    _list->addEventListener(platform::MouseEvent::MOUSE_UP, this, &CoursMenu::onRowTap, true);
    // The band under the header is what the list shows: the stage height less the header.
    const double visible = AppData::appH - headerHeight();
    tirvel::ui::LimitMouseDown zone;
    zone.xmin = AppData::menuLeftRef ? AppData::menuLeftRef->width() : 0;
    zone.xmax = AppData::appW;
    zone.ymin = headerHeight();
    zone.ymax = AppData::appH;
    _scroller = std::make_unique<tirvel::ui::ScrollTouchBase>(_list, visible, 0, zone, false, true);
    const bool summary = xmlRubData.attribute("id") == "0";
    for (const platform::XmlElement& item : xmlRubData.node().children("item")) {
        if (auto added = addRow(item, summary); !added) {
            platform::trace("error: lesson menu " + xmlRubData.attribute("id") + ": " +
                            added.error().describe());
            return;
        }
    }
    _scrolls = _list->height() >= visible;
    _scroller->setEnable(_scrolls);
    if (_scrolls) {
        _scroller->goUp();
    }
}

platform::Status CoursMenu::addRow(const platform::XmlElement& pItem, bool pSummary) {
    auto made = ButtonCoursMenu::create(shell::LayoutAssets::library());
    if (!made) {
        return made.error();
    }
    std::shared_ptr<ButtonCoursMenu> row = *made;
    row->id = pItem.attribute("id");
    row->type = pItem.attribute("type");
    platform::TextField& title = *row->tfName();
    if (pSummary) {
        platform::TextFormat format;
        format.size = kSummaryTitleSize;
        title.setDefaultTextFormat(format);
        title.setTextFormat(format);
        row->fd0()->setHeight(kSummaryRowHeight);
    }
    AppUtils::setFont(title, AppData::defaultBoldFont);
    AppUtils::changePropRatio(title, true, true, false, false, true);
    AppUtils::changePropRatio(*row->fd());
    AppUtils::changePropRatio(*row->fleche());
    row->fd()->setWidth(AppData::appW);
    row->fleche()->setX(AppData::appW - kArrowMargin * AppData::ratio);
    title.setAutoSize(platform::TextFieldAutoSize::Left);
    title.setText(pItem.attribute("titre"));
    if (pSummary) {
        const double rowHeight = row->fd()->height();
        title.setY(std::round((rowHeight - title.height()) / 2));
        row->fleche()->setY(std::round((rowHeight - row->fleche()->height()) / 2 + 4 * AppData::ratio));
    }
    row->setY(_list->height());
    _list->addChild(row);
    _rows.push_back(row);
    return platform::Status::success();
}

void CoursMenu::setBackItemInfo(const std::string& pId) {
    for (const auto& row : _rows) {
        row->fd()->setAlpha(1);
        if (row->id == pId) {
            row->fd()->setAlpha(kMarkedAlpha);
        }
    }
}

void CoursMenu::onRowTap(platform::MouseEvent& pEvent) {
    std::shared_ptr<ButtonCoursMenu> tapped;
    for (const auto& row : _rows) {
        if (pEvent.target() == row.get()) {
            tapped = row;
        }
    }
    if (!tapped) {
        return;
    }
    auto keep = pin();
    tirvel::display::RubPathPtr path;
    if (tapped->type == "page") {
        CoursManager::idPageSelected = CoursManager::splitGroup(tapped->id);
        CoursManager::_currentRubId = tapped->id;
        path = tirvel::display::makeRubPath({"10"});
    } else {
        path = tirvel::display::makeRubPath({"4", tapped->id});
    }
    if (AppData::headerMenuRef) {
        AppData::headerMenuRef->forceTitle(tapped->tfName()->text(), "Retour");
    }
    dispatchEvent(RubManagerEvent(RubManagerEvent::MAIN_GORUB, path));
}

}  // namespace rubs
