#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Platform.h"

namespace shell {
class Main;
class MainApp;
}  // namespace shell

namespace hosts {

// Starts the application on the platform's stage: enters the application's screen and
// transition classes in the class registry, wires the quiz engine with its real views, then
// places the launcher, which loads the layout and starts it. delayMs is the launcher's wait before it chooses
// the layout.
std::shared_ptr<shell::Main> startApplication(platform::Platform& platform, double delayMs = 600);

// The application started on the platform's stage, once its launcher has chosen the layout;
// null before.
std::shared_ptr<shell::MainApp> runningApp(platform::Platform& platform);

// What a choice screen does to start a test: stores the series id (a number, or a trap id
// "p1" to "p12") and the mode in the data store, then sends the launch request from the screen
// shown. An error when the application has not started.
platform::Status launchTest(platform::Platform& platform, const std::string& id, const std::string& mode);

// A screen's navigation request: the main tree moves along the path, recorded in the history, or,
// with overLayer, the over-layer opens on it. Ids made of digits are numbers, as the screens send
// them. An error when the application has not started or the move fails.
platform::Status navigate(platform::Platform& platform, const std::vector<std::string>& path, bool overLayer);

// What a new start of the process does, on the same storage: the application leaves the stage
// with everything it keeps in memory, then starts again from the launcher.
std::shared_ptr<shell::Main> restartApplication(platform::Platform& platform, double delayMs = 600);

}  // namespace hosts
