#include "src/lessons/GestCoursMenu.h"

#include "platform/core/TraceLog.h"
#include "platform/data/Value.h"
#include "src/appdata/AppData.h"
#include "src/data/DataCours.h"
#include "src/events/MenuLeftEvent.h"
#include "src/rubs/CoursManager.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"
#include "src/tirvel/appManager/RubManagerEvent.h"

namespace lessons {

using appdata::AppData;
using tirvel::appManager::RubManagerEvent;

GestCoursMenu::GestCoursMenu() {
    auto parsed = tirvel::display::RubNode::parse(data::DataCours::structure());
    if (parsed) {
        _structure = *parsed;
    } else {
        platform::trace("error: the lesson menus could not be read: " + parsed.error().describe());
    }
}

bool GestCoursMenu::goRub(const tirvel::display::RubPath& pPath) {
    shell::MenuLeft* menuLeft = AppData::menuLeftRef.get();
    if (pPath.size() < 2 || !menuLeft) {
        return true;
    }
    const std::optional<std::string> previous = _lastMenuId;
    _lastMenuId = pPath[1].text();
    menuLeft->drawIt(kMenuWidth, AppData::appH - menuLeft->y());
    std::vector<shell::MenuLeft::Entry> rows;
    std::string title;
    for (const tirvel::display::RubNode& menu : _structure.rubs()) {
        if (tirvel::display::RubId(menu.attribute("id")) != pPath[1]) {
            continue;
        }
        title = menu.attribute("maintitle");
        for (const platform::XmlElement& item : menu.node().children("item")) {
            rows.emplace_back(item.attribute("titre"),
                              platform::Value::array({platform::Value(item.attribute("id")),
                                                      platform::Value(item.attribute("type"))}));
        }
        break;
    }
    menuLeft->setData(rows, title);
    if (previous) {
        menuLeft->setItemHistoFl(platform::Value(*previous));
    }
    menuLeft->showMe(true);
    return true;
}

void GestCoursMenu::onMenuLeftEvent(events::MenuLeftEvent& pEvt) {
    const platform::Value picked = pEvt.value();
    if (!picked.isArray() || picked.elements().size() < 2) {
        return;
    }
    const std::string id = picked.elements()[0].asString();
    const std::string type = picked.elements()[1].asString();
    tirvel::display::RubPathPtr path;
    if (type == "menu") {
        path = tirvel::display::makeRubPath({"4", id});
    } else {
        if (AppData::headerMenuRef) {
            AppData::headerMenuRef->forceTitle("", "Retour");
        }
        rubs::CoursManager::idPageSelected = rubs::CoursManager::splitGroup(id);
        path = tirvel::display::makeRubPath({"10"});
        if (AppData::appH > AppData::appW && AppData::menuLeftRef) {
            AppData::menuLeftRef->showMe(false);
        }
    }
    auto keep = pin();
    dispatchEvent(platform::Event(ON_GO_PAGE));
    dispatchEvent(RubManagerEvent(RubManagerEvent::MAIN_GORUB, path, true));
}

}  // namespace lessons
