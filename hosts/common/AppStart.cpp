#include "hosts/common/AppStart.h"

#include <algorithm>

#include "hosts/common/QcmWiring.h"
#include "src/appdata/AppData.h"
#include "src/modules/QcmViews.h"
#include "src/rubs/ScreenClasses.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/Main.h"
#include "src/shell/MainApp.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/display/RubManager.h"

namespace hosts {

std::shared_ptr<shell::Main> startApplication(platform::Platform& platform, double delayMs) {
    rubs::ScreenClasses::registerAll();
    QcmWiring::wire([] { return std::make_shared<modules::QcmViews>(shell::LayoutAssets::sharedLibrary()); });
    auto launcher = std::make_shared<shell::Main>(delayMs);
    platform.stage().addChild(launcher);
    return launcher;
}

std::shared_ptr<shell::MainApp> runningApp(platform::Platform& platform) {
    platform::Stage& stage = platform.stage();
    for (int i = 0; i < stage.numChildren(); ++i) {
        if (auto main = std::dynamic_pointer_cast<shell::Main>(stage.getChildAt(i))) {
            return main->app();
        }
    }
    return nullptr;
}

namespace {

bool allDigits(const std::string& id) {
    return !id.empty() && id.size() < 9 && std::all_of(id.begin(), id.end(), ::isdigit);
}

}  // namespace

platform::Status launchTest(platform::Platform& platform, const std::string& id, const std::string& mode) {
    std::shared_ptr<shell::MainApp> app = runningApp(platform);
    auto screen = app && app->mainRubManager() ? app->mainRubManager()->getCurrentInternalRub() : nullptr;
    if (!screen) {
        return platform::Status::failure("script", "the application shows no screen to launch a test from");
    }
    appdata::AppData::setSerieIdAndMode(allDigits(id) ? platform::Value(std::stoi(id)) : platform::Value(id),
                                        mode);
    platform::Event request(appdata::AppData::ON_QCM_LAUNCH_REQUEST);
    screen->sprite()->dispatchEvent(request);
    return platform::Status::success();
}

platform::Status navigate(platform::Platform& platform, const std::vector<std::string>& path,
                          bool overLayer) {
    std::shared_ptr<shell::MainApp> app = runningApp(platform);
    if (!app || !app->appManager()) {
        return platform::Status::failure("script", "the application has not started: no screen to move from");
    }
    auto ids = std::make_shared<tirvel::display::RubPath>();
    for (const std::string& id : path) {
        ids->push_back(allDigits(id) ? tirvel::display::RubId(std::stoi(id)) : tirvel::display::RubId(id));
    }
    return overLayer ? app->appManager()->showSurRub(ids) : app->appManager()->goRub(ids);
}

std::shared_ptr<shell::Main> restartApplication(platform::Platform& platform, double delayMs) {
    platform.stage().setFocus(nullptr);
    platform.stage().removeChildren();
    appdata::AppData::reset();
    shell::LayoutAssets::reset();
    return startApplication(platform, delayMs);
}

}  // namespace hosts
