#pragma once

#include <optional>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "src/tirvel/display/RubId.h"
#include "src/tirvel/display/RubNode.h"

namespace events {
class MenuLeftEvent;
}

namespace lessons {

// The driver of the tablet layout's side menu on the lesson screens, reached through
// AppData::gestCoursMenuRef. The shell hands it every arrival at a path ["4", menu id] (goRub):
// it lists that menu's rows in the side menu, colours the row of the menu just left, and asks the
// shell to slide the side menu in. From the summary on, the shell passes it the side menu's picks
// (onMenuLeftEvent): a menu row asks for ["4", id], a page-group row notes the group in
// rubs::CoursManager, keeps the header's title with the back label "Retour", hides the side menu
// in portrait and asks for ["10"]. Each request is ON_GO_PAGE then "RubManagerEvent_maingorub"
// (no history) on itself; the shell records menu moves and keeps page moves out of the history.
// In the handset layout it is made but never called.
class GestCoursMenu : public platform::EventDispatcher {
  public:
    static constexpr const char* ON_GO_PAGE = "onGoPage";
    // The side menu's width on the lesson screens, in design units.
    static constexpr double kMenuWidth = 379;

    // Reads the lesson menus (data::DataCours::structure).
    GestCoursMenu();

    // pPath: ["4", menu id]. Always true.
    bool goRub(const tirvel::display::RubPath& pPath);
    // The side menu's pick; its data is the row's id, [item id, item type].
    void onMenuLeftEvent(events::MenuLeftEvent& pEvt);

    // The menu listed last; unset before the first goRub.
    const std::optional<std::string>& lastMenuId() const { return _lastMenuId; }

  private:
    tirvel::display::RubNode _structure;
    std::optional<std::string> _lastMenuId;
};

}  // namespace lessons
