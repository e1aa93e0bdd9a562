#pragma once

#include <vector>

#include "platform/events/EventDispatcher.h"
#include "src/tirvel/display/RubId.h"

namespace events {
class MenuLeftEvent;
}

namespace lessons {

// The driver of the tablet layout's side menu on the lesson screens, reached through
// AppData::gestCoursMenuRef. The shell hands it every move into the lessons (goRub) and, from
// the summary menu on, the side menu's picks (onMenuLeftEvent); it sends its own moves as
// "RubManagerEvent_maingorub" on itself. This first version only records what it is handed;
// the lesson menus, which fill the side menu, take its place.
class GestCoursMenu : public platform::EventDispatcher {
  public:
    // Always true.
    bool goRub(const tirvel::display::RubPath& pPath);
    void onMenuLeftEvent(events::MenuLeftEvent& pEvt);

    const std::vector<tirvel::display::RubPath>& pathsShown() const { return _paths; }
    int picksHeard() const { return _picks; }

  private:
    std::vector<tirvel::display::RubPath> _paths;
    int _picks = 0;
};

}  // namespace lessons
