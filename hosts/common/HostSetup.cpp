#include "hosts/common/HostSetup.h"

#include "platform/device/Capabilities.h"
#include "platform/media/StageVideo.h"

namespace hosts {

platform::Result<HostOptions> parseHostOptions(const std::vector<std::string>& args) {
    using R = platform::Result<HostOptions>;
    HostOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--device" || a == "--script" || a == "--out") {
            auto v = value();
            if (!v) {
                return R::failure("usage", a + " needs a value");
            }
            if (a == "--device") {
                auto p = platform::DeviceProfile::preset(*v);
                if (!p) {
                    std::string names;
                    for (const auto& n : platform::DeviceProfile::presetNames()) {
                        names += " " + n;
                    }
                    return R::failure("usage", "unknown device " + *v + "; devices:" + names);
                }
                options.device = *p;
            } else if (a == "--script") {
                options.scriptPath = *v;
            } else {
                options.outDir = *v;
            }
        } else {
            return R::failure("usage", "unknown argument " + a +
                                           "; accepted: --device NAME, --script FILE, --out DIR, --headless");
        }
    }
    return options;
}

HostRuntime::HostRuntime(const platform::DeviceProfile& device, bool virtualClock) {
    platform::Capabilities::install(device);
    platform::PlatformOptions options;
    options.virtualClock = virtualClock;
    options.stageWidth = device.screenWidth;
    options.stageHeight = device.screenHeight - device.statusBarHeight;
    options.frameRate = 30;
    _platform = std::make_unique<platform::Platform>(options);
    _platform->stage().setScreenSize(device.screenWidth, device.screenHeight, device.statusBarHeight);
    _platform->stage().setAutoOrientsRefused(device.autoOrientsRefused);
    if (device.hardwareVideoPlane) {
        _platform->stage().addVideoPlane(std::make_shared<platform::StageVideo>());
    }
    _mixer = platform::AudioMixer::create(_platform->loop());
    platform::AudioMixer::setCurrent(_mixer.get());
}

HostRuntime::~HostRuntime() {
    // The stage's media go first, then the mixer, then the loop they ran on.
    _platform->stage().removeChildren();
    platform::AudioMixer::setCurrent(nullptr);
    _mixer.reset();
    _platform.reset();
}

std::string defaultScript() {
    return "wait 700\n"
           "screenshot start\n"
           "wait 800\n"
           "screenshot moving\n"
           "tap 100 800\n"
           "type Camille\n"
           "wait 300\n"
           "screenshot typed\n"
           "rotate rotatedLeft\n"
           "wait 500\n"
           "screenshot landscape\n";
}

}  // namespace hosts
