#include "hosts/common/HostSetup.h"

#include <cctype>
#include <filesystem>

#include "platform/core/ProcessHeap.h"
#include "platform/device/Capabilities.h"
#include "platform/media/FfmpegLibrary.h"
#include "platform/media/StageVideo.h"
#include "platform/net/HttpStream.h"
#include "platform/storage/StorageRoots.h"
#include "src/appdata/PopLoad.h"

namespace hosts {
namespace {

// A host name or address with an optional port: what the download puts between "https://"
// and the path, so nothing else may slip in.
bool isHostAndPort(const std::string& text) {
    if (text.empty() || text.size() > 255) {
        return false;
    }
    for (unsigned char c : text) {
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') {
            return false;
        }
    }
    return true;
}

}  // namespace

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
        } else if (a == "--demo") {
            options.demo = true;
        } else if (a == "--device" || a == "--script" || a == "--out" || a == "--storage" ||
                   a == "--content-host" || a == "--content-fallback-host" || a == "--ca-file") {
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
            } else if (a == "--out") {
                options.outDir = *v;
            } else if (a == "--storage") {
                options.storageRoot = *v;
            } else if (a == "--ca-file") {
                options.caFile = *v;
            } else if (!isHostAndPort(*v)) {
                return R::failure("usage", a + " takes HOST or HOST:PORT, not " + *v);
            } else if (a == "--content-host") {
                options.contentHost = *v;
            } else {
                options.contentFallbackHost = *v;
            }
        } else {
            return R::failure("usage",
                              "unknown argument " + a +
                                  "; accepted: --device NAME, --script FILE, --out DIR, --headless, --demo, "
                                  "--storage DIR, --content-host HOST:PORT, "
                                  "--content-fallback-host HOST:PORT, --ca-file FILE");
        }
    }
    return options;
}

HostRuntime::HostRuntime(const platform::DeviceProfile& device, bool virtualClock) {
    // Before the workers start, so that what they free goes back to the system.
    platform::ProcessHeap::shareOneArena();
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
    if (!virtualClock) {
        // FFmpeg opens on a worker while the application starts, so that the first sound a
        // tap plays on the loop does not wait for it.
        platform::FfmpegLibrary::preload();
    }
}

HostRuntime::~HostRuntime() {
    // The stage's media go first, then the mixer, then the loop they ran on.
    _platform->stage().removeChildren();
    platform::AudioMixer::setCurrent(nullptr);
    _mixer.reset();
    _platform.reset();
}

void useLocalContentServer(const std::string& hostAndPort, const std::string& caFile) {
    appdata::PopLoad::contentHost = hostAndPort;
    appdata::PopLoad::contentFallbackHost = hostAndPort;
    platform::HttpStream::setExtraCaFile(caFile);
}

platform::Status applyServiceOptions(const HostOptions& options, bool headlessRun) {
    if (!options.contentHost.empty()) {
        appdata::PopLoad::contentHost = options.contentHost;
    }
    if (!options.contentFallbackHost.empty()) {
        appdata::PopLoad::contentFallbackHost = options.contentFallbackHost;
    }
    if (!options.caFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.caFile, ec)) {
            return platform::Status::failure("usage", "no CA file " + options.caFile);
        }
        platform::HttpStream::setExtraCaFile(options.caFile);
    }
    std::string root = options.storageRoot;
    platform::StorageRoots roots;
    if (root.empty() && headlessRun) {
        // A fresh folder for each run, so that no run sees what an earlier one stored.
        root = options.outDir + "/storage";
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        if (ec) {
            return platform::Status::failure("io", "cannot empty " + root + ": " + ec.message());
        }
    }
    if (root.empty()) {
        auto desktop = platform::StorageRoots::forDesktop("roadcode", ROADCODE_INSTALLED_DIR);
        if (!desktop) {
            return desktop.error();
        }
        roots = *desktop;
    } else {
        roots = platform::StorageRoots(root, ROADCODE_INSTALLED_DIR);
    }
    if (auto made = roots.create(); !made) {
        return made;
    }
    platform::setStorageRoots(roots);
    return platform::Status::success();
}

std::string defaultScript(bool demo) {
    if (!demo) {
        // The logo, then the main menu once the layout has loaded.
        return "wait 300\n"
               "screenshot logo\n"
               "wait 400\n"
               "settle\n"
               "wait 600\n"
               "screenshot home\n"
               "rotate rotatedLeft\n"
               "wait 500\n"
               "screenshot landscape\n";
    }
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
