#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/AppStart.h"
#include "hosts/common/HostSetup.h"
#include "hosts/common/KeyNames.h"
#include "hosts/common/QcmWiring.h"
#include "platform/core/PendingWork.h"
#include "platform/core/TraceLog.h"
#include "platform/device/DeviceKeys.h"
#include "platform/device/DeviceProfile.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/PointerInput.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/AppData.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/Main.h"
#include "src/shell/MainApp.h"

namespace appbench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The times of the frames drawn since the last reset: the longest frame tick (the application's
// work and the drawing) and the longest drawing alone.
struct FrameTimes {
    double longestFrameMs = 0;
    double longestDrawMs = 0;
    int frames = 0;
    int drawn = 0;
    // Frames where a moving container was drawn from its picture, and pictures made.
    int fromPictures = 0;
    int picturesMade = 0;
    // Pixels rasterized by the drawing (the damage), summed.
    double pixelsDrawn = 0;
    // The real time of each frame tick that drew.
    std::vector<double> drawnFrameMs;

    void merge(const FrameTimes& other) {
        longestFrameMs = std::max(longestFrameMs, other.longestFrameMs);
        longestDrawMs = std::max(longestDrawMs, other.longestDrawMs);
        frames += other.frames;
        drawn += other.drawn;
        fromPictures += other.fromPictures;
        picturesMade += other.picturesMade;
        pixelsDrawn += other.pixelsDrawn;
        drawnFrameMs.insert(drawnFrameMs.end(), other.drawnFrameMs.begin(), other.drawnFrameMs.end());
    }
};

// The whole application on the headless host's platform, virtual clock, fresh storage, drawn
// after every tick that changed something, as the desktop host does; the launcher's 600 ms wait
// left out.
class RunningApp {
  public:
    // threads: the renderer's drawing threads, 0 for its default.
    explicit RunningApp(const std::string& device, int threads = 0)
        : _profile(*platform::DeviceProfile::preset(device)) {
        if (threads > 0) {
            _renderer.setThreads(threads);
        }
        platform::TraceLog::setFile(std::getenv("BENCH_APP_TRACE") ? std::getenv("BENCH_APP_TRACE")
                                                                   : "/dev/null");
        platform::TraceLog::setEchoToStderr(false);
        platform::setStorageRoots(
            platform::StorageRoots(_folder.path(), std::string(ROADCODE_SOURCE_DIR) + "/assets"));
        (void)platform::storageRoots().create();
        appdata::AppData::reset();
        shell::LayoutAssets::reset();
        _runtime = std::make_unique<hosts::HostRuntime>(_profile, true);
        platform().setRenderHook([this] { draw(); });
        _launcher = hosts::startApplication(platform(), 0);
        platform().loop().advance(0);
        if (!platform().loop().settle(10000)) {
            fail("the layout did not load");
        }
        advance(1000);
        settle();
        if (!_launcher->app() || _launcher->app()->startError()) {
            fail("the application did not start");
        }
    }

    ~RunningApp() {
        platform().stage().removeChildren();
        _launcher.reset();
        _runtime.reset();
        hosts::QcmWiring::unwire();
        appdata::AppData::reset();
        shell::LayoutAssets::reset();
        platform::setStorageRoots(platform::StorageRoots());
    }

    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    platform::Platform& platform() { return _runtime->platform(); }
    platform::Stage& stage() { return platform().stage(); }
    platform::Renderer& renderer() { return _renderer; }
    shell::MainApp& app() { return *_launcher->app(); }
    const std::string& storage() const { return _folder.path(); }

    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "bench_app: %s\n", why.c_str());
        std::abort();
    }

    // One frame interval of application time, its real time measured.
    void frame() {
        const auto start = Clock::now();
        const int drawnBefore = _times.drawn;
        platform().loop().advanceMicros(frameMicros());
        const double took = msSince(start);
        _times.longestFrameMs = std::max(_times.longestFrameMs, took);
        ++_times.frames;
        if (_times.drawn > drawnBefore) {
            _times.drawnFrameMs.push_back(took);
        }
    }

    void advance(int64_t ms) {
        const int64_t end = platform().loop().nowMicros() + ms * 1000;
        while (platform().loop().nowMicros() + frameMicros() <= end) {
            frame();
        }
        if (int64_t rest = end - platform().loop().nowMicros(); rest > 0) {
            platform().loop().advanceMicros(rest);
        }
    }

    void settle() {
        if (auto settled = platform().loop().settle(20000); !settled) {
            fail("pending work did not land: " + settled.error().describe());
        }
    }

    // A finger's tap at a stage point, 50 ms between press and release.
    void tap(double x, double y) {
        stage().input().pointerDown(x, y);
        advance(50);
        stage().input().pointerUp(x, y);
    }

    void tapCentre(const platform::DisplayObject& object) {
        platform::Rectangle box = object.getBounds(&stage());
        tap(box.x + box.width / 2, box.y + box.height / 2);
    }

    void back() { platform::DeviceKeys::press(stage(), hosts::keyNamed("back")->keyCode); }

    FrameTimes takeTimes() {
        FrameTimes taken = _times;
        _times = {};
        return taken;
    }

    // The first object of the stage's tree, depth first, that `match` accepts.
    platform::DisplayObjectPtr find(const std::function<bool(const platform::DisplayObject&)>& match) {
        return findIn(platform().stagePtr(), match);
    }

  private:
    int64_t frameMicros() { return static_cast<int64_t>(1e6 / std::max(1.0, platform().loop().frameRate())); }

    void draw() {
        const auto start = Clock::now();
        platform::RenderStats stats = _renderer.render(stage());
        const double took = msSince(start);
        if (stats.drew && std::getenv("BENCH_APP_FRAMES")) {
            std::fprintf(stderr,
                         "  frame %lld: %.2f ms, damage %.0fx%.0f at %.0f,%.0f, %d objects, %d pictures "
                         "made, %d from pictures\n",
                         static_cast<long long>(platform().loop().nowMs()), took, stats.damage.width,
                         stats.damage.height, stats.damage.x, stats.damage.y, stats.objectsPainted,
                         stats.cacheRenders, stats.fromPictures);
        }
        if (stats.drew) {
            _times.longestDrawMs = std::max(_times.longestDrawMs, took);
            ++_times.drawn;
            _times.pixelsDrawn += stats.damage.width * stats.damage.height;
            _times.fromPictures += stats.fromPictures > 0;
            _times.picturesMade += stats.cacheRenders;
        }
    }

    static platform::DisplayObjectPtr findIn(
        const platform::DisplayObjectPtr& node,
        const std::function<bool(const platform::DisplayObject&)>& match) {
        if (match(*node)) {
            return node;
        }
        if (auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(node)) {
            for (const auto& child : container->children()) {
                if (auto found = findIn(child, match)) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    platform::DeviceProfile _profile;
    TempFolder _folder;
    std::unique_ptr<hosts::HostRuntime> _runtime;
    platform::Renderer _renderer;
    std::shared_ptr<shell::Main> _launcher;
    FrameTimes _times;
};

}  // namespace appbench
