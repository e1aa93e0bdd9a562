#pragma once

#include "src/tirvel/display/ClassRegistry.h"

namespace rubs {

// The one table of the application's screen classes: every class name the screen map names,
// with the class built for it, and the application's transitions. Class names come only from
// this table: nothing read at run time can add one.
class ScreenClasses {
  public:
    ScreenClasses() = delete;

    static void registerAll(
        tirvel::display::ClassRegistry& registry = tirvel::display::ClassRegistry::instance());
};

}  // namespace rubs
