#pragma once

#include "src/tirvel/display/ClassRegistry.h"

namespace transition {

// The application's own transitions, entered in the class registry under their names.
class Transitions {
  public:
    static void registerClasses(
        tirvel::display::ClassRegistry& registry = tirvel::display::ClassRegistry::instance());
};

}  // namespace transition
