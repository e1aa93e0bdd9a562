#include "bench/rubs/StartedApp.h"

#include <cstdlib>
#include <string>

#include "platform/device/Capabilities.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/NativeServices.h"
#include "platform/display/Stage.h"
#include "platform/storage/StorageRoots.h"
#include "src/appdata/AppData.h"
#include "src/rubs/ScreenClasses.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/MainApp.h"
#include "src/tirvel/appManager/AppManager.h"

namespace rubs {

using appdata::AppData;

StartedApp::StartedApp() {
    auto preset = platform::DeviceProfile::preset("iphonex");
    if (!preset) {
        std::abort();
    }
    platform::Capabilities::install(*preset);
    h = std::make_unique<platform::testing::Headless>(preset->screenWidth,
                                                      preset->screenHeight - preset->statusBarHeight);
    h->stage().setScreenSize(preset->screenWidth, preset->screenHeight, preset->statusBarHeight);
    platform::setStorageRoots(
        platform::StorageRoots(storage.path(), std::string(ROADCODE_SOURCE_DIR) + "/assets"));
    if (!platform::storageRoots().create()) {
        std::abort();
    }
    AppData::reset();
    shell::LayoutAssets::reset();
    platform::NativeServices::instance().resetForTests();
    ScreenClasses::registerAll();
    launcher = std::make_shared<shell::Main>(shell::Main::kDelayMs);
    h->stage().addChild(launcher);
    h->advance(static_cast<int64_t>(shell::Main::kDelayMs));
    if (!h->settle()) {
        std::abort();
    }
    h->advance(1);
}

StartedApp::~StartedApp() {
    h->stage().removeChildren();
    launcher.reset();
    AppData::reset();
    shell::LayoutAssets::reset();
    platform::setStorageRoots(platform::StorageRoots());
}

void StartedApp::request(std::initializer_list<tirvel::display::RubId> path) {
    launcher->app()->appManager()->goRub(tirvel::display::makeRubPath(path));
}

void StartedApp::go(std::initializer_list<tirvel::display::RubId> path) {
    request(path);
    h->advance(1500);
}

}  // namespace rubs
