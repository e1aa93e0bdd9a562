#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "hosts/common/AppStart.h"
#include "hosts/common/HostSetup.h"
#include "platform/core/TraceLog.h"
#include "platform/device/DeviceProfile.h"
#include "platform/display/PointerInput.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/AppData.h"
#include "src/rubs/MainMenu.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/Main.h"
#include "src/shell/MainApp.h"
#include "src/tirvel/display/RubManager.h"

namespace shell {
namespace {

using appdata::AppData;

// Each start is a first start: a fresh storage folder, nothing loaded, no profile.
struct ColdStorage {
    ColdStorage() {
        platform::setStorageRoots(
            platform::StorageRoots(folder.path(), std::string(ROADCODE_SOURCE_DIR) + "/assets"));
        (void)platform::storageRoots().create();
        AppData::reset();
        LayoutAssets::reset();
    }
    ~ColdStorage() {
        AppData::reset();
        LayoutAssets::reset();
    }
    TempFolder folder;
};

platform::DeviceProfile device(const benchmark::State& state) {
    return *platform::DeviceProfile::preset(state.range(0) == 0 ? "iphone8" : "ipad");
}

// The floor: the platform a host sets up for the device, and one frame of its empty stage.
void BM_BareHostStart(benchmark::State& state) {
    const platform::DeviceProfile profile = device(state);
    for (auto _ : state) {
        hosts::HostRuntime runtime(profile, true);
        platform::Renderer renderer;
        renderer.render(runtime.platform().stage());
        benchmark::DoNotOptimize(renderer.framesDrawn());
    }
}
BENCHMARK(BM_BareHostStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From nothing to an interactive main menu: the host's platform, the launcher without its
// 600 ms wait, the layout module loaded, the start-up, the first frame drawn, and a tap on the
// tests button dispatched (the move it asks for included).
void BM_ColdStartToMainMenu(benchmark::State& state) {
    const platform::DeviceProfile profile = device(state);
    platform::TraceLog::setFile("/dev/null");
    for (auto _ : state) {
        ColdStorage storage;
        hosts::HostRuntime runtime(profile, true);
        platform::Platform& platform = runtime.platform();
        platform::Renderer renderer;
        auto launcher = hosts::startApplication(platform, 0);
        platform.loop().advance(0);
        if (!platform.loop().settle(10000)) {
            state.SkipWithError("the layout did not load");
            break;
        }
        platform.loop().advance(1);
        auto app = launcher->app();
        if (!app || app->startError()) {
            state.SkipWithError("the application did not start");
            break;
        }
        renderer.render(platform.stage());
        auto menu = std::dynamic_pointer_cast<rubs::MainMenu>(app->mainRubManager()->getCurrentInternalRub());
        auto button = menu->button(2);
        platform::Rectangle box = button->getBounds(&platform.stage());
        platform.stage().input().pointerDown(box.x + box.width / 2, box.y + box.height / 2);
        platform.stage().input().pointerUp(box.x + box.width / 2, box.y + box.height / 2);
        benchmark::DoNotOptimize(AppData::currentRubId);
        platform.stage().removeChildren();
    }
}
BENCHMARK(BM_ColdStartToMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace shell
