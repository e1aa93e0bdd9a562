#include "src/lessons/GestCoursMenu.h"

#include "platform/core/TraceLog.h"
#include "src/events/MenuLeftEvent.h"

namespace lessons {

bool GestCoursMenu::goRub(const tirvel::display::RubPath& pPath) {
    _paths.push_back(pPath);
    return true;
}

void GestCoursMenu::onMenuLeftEvent(events::MenuLeftEvent&) {
    ++_picks;
    platform::trace("lesson side menu: a pick, not handled yet");
}

}  // namespace lessons
