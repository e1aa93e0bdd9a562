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
    // Screenshots and the trace log.
    std::string outDir = "out";
    bool headless = false;
    // The demonstration stage of the platform and the toolkit instead of the application.
    bool demo = false;
    // The application's storage root; empty: a fresh OUT/storage for each headless run, the
    // user's data folders on the desktop.
    std::string storageRoot;
    // host:port of the content servers, when they are not the build's (a local content server
    // on another port); empty keeps the build's.
    std::string contentHost;
    std::string contentFallbackHost;
    // A CA certificate (PEM) that the HTTP stream trusts besides the system's.
    std::string caFile;
};

// Reads --device NAME, --script FILE, --out DIR, --headless, --demo, --storage DIR, --content-host
// HOST:PORT, --content-fallback-host HOST:PORT and --ca-file FILE. Unknown words are an error
// that lists what is accepted.
platform::Result<HostOptions> parseHostOptions(const std::vector<std::string>& args);

// Sets up what the application reads from the host before it starts: its storage folders
// (created), the content servers and the extra CA file. The error names what is wrong.
platform::Status applyServiceOptions(const HostOptions& options, bool headlessRun);

// Points the application's pack download at a content server on this machine, trusting its
// CA file (a headless script's "serve", the run command's server on a free port).
void useLocalContentServer(const std::string& hostAndPort, const std::string& caFile);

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

// The script a headless run plays when none is given: a few seconds with screenshots (for the
// application, or for the demonstration stage).
std::string defaultScript(bool demo = false);

}  // namespace hosts
