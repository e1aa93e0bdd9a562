#pragma once

#include <string>

namespace data {

// The lesson trees compiled into the application, which start-up grafts into the screen map:
// the lesson menus (`structure`, a root screen "4" over the flat lesson menus and their `item`
// rows) and the lesson pages (`lecours`, a root screen "10" over the pages and their `cadre`
// frames). They are written in content/lessons and checked by the build (LessonCheck), so the
// lesson screens read them without checking.
class DataCours {
  public:
    DataCours() = delete;

    static const std::string& structure();
    static const std::string& lecours();
};

}  // namespace data
