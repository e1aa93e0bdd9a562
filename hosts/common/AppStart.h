#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Platform.h"

namespace shell {
class Main;
}

namespace hosts {

// Starts the application on the platform's stage: enters the application's screen and
// transition classes in the class registry, wires the quiz engine with its real views, then
// places the launcher, which loads the layout and starts it. delayMs is the launcher's wait before it chooses
// the layout.
std::shared_ptr<shell::Main> startApplication(platform::Platform& platform, double delayMs = 600);

// What a choice screen does to start a test: stores the series id (a number, or a trap id
// "p1" to "p12") and the mode in the data store, then sends the launch request from the screen
// shown. An error when the application has not started.
platform::Status launchTest(platform::Platform& platform, const std::string& id, const std::string& mode);

// A navigation request for a screen path, recorded in the history, as a screen sends one. An
// error when the application has not started or the path names no screen.
platform::Status goTo(platform::Platform& platform, const std::vector<std::string>& path);

// What a new start of the process does, on the same storage: the application leaves the stage
// with everything it keeps in memory, then starts again from the launcher.
std::shared_ptr<shell::Main> restartApplication(platform::Platform& platform, double delayMs = 600);

}  // namespace hosts
