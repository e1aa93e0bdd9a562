#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/device/Capabilities.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/NativeServices.h"
#include "platform/display/Stage.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/Headless.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/AppData.h"
#include "src/rubs/ScreenClasses.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/Main.h"
#include "src/shell/MainApp.h"
#include "src/tirvel/appManager/AppManager.h"

namespace shell::testing {

// The application started as the hosts start it, on a simulated device, headless, with a
// fresh storage folder (or the one a test prepared) and the layouts of the source tree.
class AppFixture : public ::testing::Test {
  protected:
    // Sets the device and the storage up without starting, so that a test can prepare the
    // storage first.
    void prepare(const std::string& device) {
        auto preset = platform::DeviceProfile::preset(device);
        ASSERT_TRUE(preset) << device;
        prepare(*preset);
    }
    void prepare(const platform::DeviceProfile& device) {
        profile = device;
        platform::Capabilities::install(profile);
        h.reset();
        h = std::make_unique<platform::testing::Headless>(profile.screenWidth,
                                                          profile.screenHeight - profile.statusBarHeight);
        h->stage().setScreenSize(profile.screenWidth, profile.screenHeight, profile.statusBarHeight);
        // A fresh folder for each start, so that the cases of a table never share their records.
        const std::string root = storage / ("run" + std::to_string(++_runs));
        platform::setStorageRoots(platform::StorageRoots(root, std::string(ROADCODE_SOURCE_DIR) + "/assets"));
        ASSERT_TRUE(platform::storageRoots().create());
        appdata::AppData::reset();
        LayoutAssets::reset();
        platform::NativeServices::instance().resetForTests();
        rubs::ScreenClasses::registerAll();
    }
    // Places the launcher and lets the delay pass and the layout load land.
    void launch(double delayMs = Main::kDelayMs) {
        launcher = std::make_shared<Main>(delayMs);
        h->stage().addChild(launcher);
        h->advance(static_cast<int64_t>(delayMs));
        auto settled = h->settle();
        ASSERT_TRUE(settled) << settled.error().describe();
        h->advance(1);
        app = launcher->app();
    }
    void start(const std::string& device) {
        prepare(device);
        launch();
        ASSERT_TRUE(app) << "no application";
        ASSERT_FALSE(app->startError()) << app->startError()->describe();
    }
    // Lets a transition finish.
    void wait(int64_t ms = 1500) { h->advance(ms); }

    tirvel::appManager::AppManager& nav() { return *app->appManager(); }

    void TearDown() override {
        if (h) {
            h->stage().removeChildren();
        }
        launcher.reset();
        app.reset();
        appdata::AppData::reset();
        LayoutAssets::reset();
        platform::setStorageRoots(platform::StorageRoots());
        platform::Capabilities::install(platform::DeviceProfile::defaultProfile());
    }

    TempFolder storage;
    platform::DeviceProfile profile;
    std::unique_ptr<platform::testing::Headless> h;
    std::shared_ptr<Main> launcher;
    std::shared_ptr<MainApp> app;

  private:
    int _runs = 0;
};

}  // namespace shell::testing
