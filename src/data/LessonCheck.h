#pragma once

#include <string_view>

#include "platform/core/Result.h"
#include "platform/data/XmlElement.h"

namespace data {

// The rules the two lesson documents keep, on which the lesson screens rely without checking:
// the menus (`structure`, a root screen "4" over flat lesson menus with their `item` rows) and
// the pages (`lecours`, a root screen "10" over the lesson pages with their `cadre` frames).
//
// - Roots and screens carry the attributes and classes the screen map needs; ids are unique
//   among siblings, also compared as numbers; page ids are digits with at most one letter after.
// - Rows: a plain `titre`, a `type` of "menu" or "page" and an `id` unique in the menu; a menu row
//   names an existing menu other than the summary "0", and every menu but the summary is named by
//   exactly one row; a page row's id is a page group, page ids joined by "," with no spaces, each
//   naming an existing page once.
// - Frames: 1 to 4 per page in one of the six layouts (two full-width rows, two double-height
//   columns, one whole-page frame, a row above two cells, two cells above a row, four cells);
//   known attributes only; at most one `texte`; a thumbnail (`titre`, `img` and `imgfull`) or a
//   text, never both or neither; at least one frame a tap opens (`son`, `imgfull` or `video`).
// - Media names are plain file names (ASCII letters, digits, ".", "_", "-"), a thumbnail ending in
//   "-mini.jpg", "-mini.png" or the animation ending ".svg", a full medium in ".jpg", ".png" or
//   ".svg", a narration in ".mp3".
//
// Text written directly inside a `rub` is not part of the model and is allowed anywhere.
class LessonCheck {
  public:
    LessonCheck() = delete;

    // Errors: "bad-lessons" naming the menu, row, page or frame at fault and the rule it breaks.
    static platform::Status check(const platform::XmlElement& structure, const platform::XmlElement& lecours);

    // Whether a name is a plain media file name as above (any ending).
    static bool isMediaName(std::string_view name);
};

}  // namespace data
