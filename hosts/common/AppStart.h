#pragma once

#include <memory>

#include "platform/runtime/Platform.h"

namespace shell {
class Main;
}

namespace hosts {

// Starts the application on the platform's stage: enters the application's screen and
// transition classes in the class registry, then places the launcher, which loads the layout
// and starts it. delayMs is the launcher's wait before it chooses the layout.
std::shared_ptr<shell::Main> startApplication(platform::Platform& platform, double delayMs = 600);

}  // namespace hosts
