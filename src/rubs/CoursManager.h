#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/tirvel/display/RubManager.h"

namespace rubs {

// The lessons root, screen "4": a screen container whose children are the lesson menus of
// data::DataCours::structure, all flat siblings addressed as ["4", menu id]. In the handset
// layout it shows each menu as a CoursMenu and, on the menu it comes back to, marks the row
// of the menu or page group just left. In the tablet layout it shows nothing: the side-menu
// driver (lessons::GestCoursMenu) lists the menus.
//
// It also holds the lessons' hand-over fields, through which the menus, the pages and the
// media player pass the chosen page group and medium.
class CoursManager : public tirvel::display::RubManager {
  public:
    // The page ids of the group chosen last, in paging order.
    static inline std::vector<std::string> idPageSelected;
    // The medium chosen last on a page: "son", "img" or "video"; its lesson-pack key (or asset
    // path); the picture shown with a narration ("" when none). Unset until first written.
    static inline std::optional<std::string> currentMediaType;
    static inline std::optional<std::string> currentMediaLink;
    static inline std::optional<std::string> currentMediaImgRef;
    // Where in the group the pages screen starts; it takes it and sets it back to 0.
    static inline int idPageBackMedia = 0;
    // Handset layout: the id of the menu entered last, or the whole id of the page group opened
    // last ("23,24,25"); unset until the first entry.
    static inline std::optional<std::string> _currentRubId;

    explicit CoursManager(const tirvel::display::RubNode& pData);

    // pData: the path after "4", one menu id. Handset: shows the menu (made on its first entry),
    // then marks on it the row of what was entered before. Tablet: true, and nothing is shown.
    platform::Result<bool> goRub(tirvel::display::RubPath& pData) override;

    // A page group's id split on ",".
    static std::vector<std::string> splitGroup(const std::string& pGroup);
    // The hand-over fields back to their start values.
    static void resetHandOver();
};

}  // namespace rubs
