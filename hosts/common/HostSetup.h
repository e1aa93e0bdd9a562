#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Platform.h"
#include "platform/device/DeviceProfile.h"

namespace hosts {

struct HostOptions {
    platform::DeviceProfile device = platform::DeviceProfile::defaultProfile();
    std::string scriptPath;
    std::string outDir = "out";
    bool headless = false;
};

// Reads --device NAME, --script FILE, --out DIR and --headless. Unknown words are an error that
// lists what is accepted.
platform::Result<HostOptions> parseHostOptions(const std::vector<std::string>& args);

// A platform set up for a device: stage sized to its screen (portrait, status bar in normal
// display), its capabilities installed, fonts and storage roots ready.
std::unique_ptr<platform::Platform> makePlatform(const platform::DeviceProfile& device, bool virtualClock);

// The script a headless run plays when none is given: a few seconds with screenshots.
std::string defaultScript();

}  // namespace hosts
