#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/media/AudioMixer.h"
#include "platform/runtime/Platform.h"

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

// A platform set up for a device (stage sized to its screen in portrait, the status bar in
// normal display, its capabilities installed, its hardware video plane if it has one) with the
// sound mixer made current: a real sound card on the real clock, a silent device on the
// virtual one.
class HostRuntime {
  public:
    HostRuntime(const platform::DeviceProfile& device, bool virtualClock);
    ~HostRuntime();
    HostRuntime(const HostRuntime&) = delete;
    HostRuntime& operator=(const HostRuntime&) = delete;

    platform::Platform& platform() { return *_platform; }

  private:
    std::unique_ptr<platform::Platform> _platform;
    std::unique_ptr<platform::AudioMixer> _mixer;
};

// The script a headless run plays when none is given: a few seconds with screenshots.
std::string defaultScript();

}  // namespace hosts
