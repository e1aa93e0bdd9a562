#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hosts/common/Script.h"
#include "platform/runtime/Platform.h"

namespace hosts {

// Plays a headless script against a platform on the virtual clock, as fast as the machine allows.
class ScriptRunner {
  public:
    struct Hooks {
        // Writes the current screen to NAME.png; returns false on failure.
        std::function<bool(const std::string& name)> screenshot;
        // Delivers typed text to the focused input field.
        std::function<void(const std::string& text)> typeText;
        // Starts the local content server on a folder and points the application at it.
        std::function<platform::Status(const std::string& folder)> serve;
        // Makes the content server hold the next request of a served file after some bytes.
        std::function<platform::Status(const std::string& file, double bytes)> stall;
        // Stores a series id and mode in the application and sends its launch request.
        std::function<platform::Status(const std::string& id, const std::string& mode)> launch;
        // Checks the application's state (the rest of an "expect" line).
        std::function<platform::Status(const std::string& check)> expect;
        // Moves the main tree (or opens the over-layer) along a screen path.
        std::function<platform::Status(const std::vector<std::string>& path, bool overLayer)> navigate;
        // Ends the application and starts it again on the same storage.
        std::function<platform::Status()> restart;
        // Whether a path of the application storage is there.
        std::function<bool(const std::string& path)> stored;
    };

    ScriptRunner(platform::Platform& platform, Hooks hooks);

    // Runs every step; stops at the first one that fails and says why.
    platform::Status run(const std::vector<ScriptStep>& steps);

  private:
    platform::Status runStep(const ScriptStep& step);
    void pinch(double x, double y, double scale, double ms);
    platform::Status await(const std::string& check);

    platform::Platform& _platform;
    Hooks _hooks;
};

}  // namespace hosts
