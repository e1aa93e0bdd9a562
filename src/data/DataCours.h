#pragma once

#include <string>

namespace data {

// The lesson trees compiled into the application, which start-up grafts into the screen map:
// the lesson menus (`structure`, a root screen "4" over the 20 menus) and the lesson pages
// (`lecours`, a root screen "10" over the 146 pages). This first version holds the trees'
// screens with their ids, titles and classes but no menu rows or page frames; the lesson
// content takes its place.
class DataCours {
  public:
    DataCours() = delete;

    static const std::string& structure();
    static const std::string& lecours();
};

}  // namespace data
