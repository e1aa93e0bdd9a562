#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/core/TraceLog.h"
#include "platform/device/NativeApplication.h"
#include "platform/render/Bitmap.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/text/TextField.h"
#include "src/appdata/CurrentUserData.h"
#include "src/rubs/MainMenu.h"
#include "src/shell/Footer.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"
#include "src/tirvel/appManager/HistoryManager.h"
#include "src/tirvel/display/ClassRegistry.h"
#include "src/tirvel/display/RubManager.h"
#include "src/tirvel/ui/ScrollTouchBase.h"

namespace shell {
namespace {

using appdata::AppData;
using shell::testing::AppFixture;

class StartupTest : public AppFixture {};

TEST_F(StartupTest, EachDeviceGetsItsLayoutAndScale) {
    struct Case {
        const char* device;
        const char* module;
        double ratio;
        bool ios7, iphoneX;
        double frameRate;
        int latency;
    };
    const Case cases[] = {
        {"iphone8", LayoutAssets::HANDSET, 2, true, false, 60, 50},
        {"iphonex", LayoutAssets::HANDSET, 3, true, true, 60, 50},
        {"android-small", LayoutAssets::HANDSET, 2, false, false, 30, 600},
        {"android-tablet", LayoutAssets::TABLET, 1.5, false, false, 60, 400},
        {"ipad", LayoutAssets::TABLET, 2, true, false, 60, 50},
    };
    for (const Case& c : cases) {
        start(c.device);
        EXPECT_EQ(LayoutAssets::moduleName(), c.module) << c.device;
        EXPECT_EQ(app->tabletLayout(), std::string(c.module) == LayoutAssets::TABLET) << c.device;
        EXPECT_EQ(AppData::isTabletLayout, app->tabletLayout()) << c.device;
        EXPECT_EQ(AppData::ratio, c.ratio) << c.device;
        EXPECT_EQ(AppData::isIOS7p, c.ios7) << c.device;
        EXPECT_EQ(AppData::isIphoneX, c.iphoneX) << c.device;
        EXPECT_EQ(AppData::isAndroTab, !profile.ios) << c.device;
        EXPECT_EQ(h->stage().frameRate(), c.frameRate) << c.device;
        EXPECT_EQ(tirvel::ui::ScrollTouchBase::latency, c.latency) << c.device;
        TearDown();
    }
}

TEST_F(StartupTest, TheLauncherShowsTheLogoUntilTheDelayHasPassed) {
    prepare("iphone8");
    launcher = std::make_shared<Main>();
    h->stage().addChild(launcher);
    ASSERT_TRUE(launcher->logo());
    EXPECT_EQ(launcher->logo()->width(), 650);
    EXPECT_EQ(launcher->logo()->x(), 50);
    EXPECT_DOUBLE_EQ(launcher->logo()->y(), h->stage().stageHeight() / 5.0);
    h->advance(599);
    ASSERT_TRUE(h->settle());
    EXPECT_FALSE(launcher->app());
    EXPECT_TRUE(launcher->logo()->stage());
    h->advance(1);
    ASSERT_TRUE(h->settle());
    h->advance(1);
    ASSERT_TRUE(launcher->app());
    EXPECT_FALSE(launcher->logo());
    EXPECT_EQ(launcher->getChildAt(0), launcher->app());
}

TEST_F(StartupTest, ALayoutThatCannotLoadIsReportedAndEndsTheApplication) {
    auto device = *platform::DeviceProfile::preset("android-small");
    device.layoutLoadFails = true;
    prepare(device);
    platform::testing::TraceCapture trace;
    launch();
    EXPECT_FALSE(app);
    ASSERT_TRUE(launcher->failureMessage());
    EXPECT_EQ(launcher->failureMessage()->text(), Main::kFailureText);
    EXPECT_TRUE(platform::NativeApplication::instance().exitRequested());
    EXPECT_EQ(platform::NativeApplication::instance().exitCode(), Main::kFailureExitCode);
    EXPECT_TRUE(trace.contains("error: the application cannot start"));
}

// The state of the application when the main menu is built: the chrome and the popups are all
// registered, and no profile is selected yet.
TEST_F(StartupTest, TheMainMenuComesAfterTheChromeAndBeforeTheProfile) {
    prepare("android-small");
    bool built = false;
    tirvel::display::ClassRegistry::instance().registerRub(
        "rubs.MainMenu", [&](const tirvel::display::RubNode& node) {
            built = true;
            EXPECT_TRUE(AppData::gestCoursMenuRef && AppData::headerMenuRef && AppData::footerMenuRef &&
                        AppData::footerCoursRef && AppData::popupMenuRef && AppData::popupPrefRef &&
                        AppData::popupHelp && AppData::popupPlayer && AppData::popupDL &&
                        AppData::popupShareRef && AppData::menuLeftRef);
            EXPECT_FALSE(AppData::currentUserData());
            // The pack folder is chosen before the first screen, also on an Android handset.
            EXPECT_FALSE(AppData::fileDirectory.empty());
            return std::make_shared<rubs::MainMenu>(node);
        });
    launch();
    ASSERT_TRUE(built);
    ASSERT_TRUE(AppData::currentUserData());
    EXPECT_EQ(AppData::currentUserId, 1);
    EXPECT_EQ(AppData::currentRubId.debugString(), platform::Value::array({"2"}).debugString());
    EXPECT_FALSE(app->history()->checkBackAvailable());
    EXPECT_EQ(app->header()->title()->text(), "Morvani");
    EXPECT_FALSE(app->header()->backButton()->visible());
    EXPECT_FALSE(app->footer()->visible());
    EXPECT_FALSE(app->footerCours()->visible());
    // Lowest first: the background, the screens, the header, the two bottom bars.
    ASSERT_EQ(app->numChildren(), 5);
    EXPECT_EQ(app->getChildAt(0), app->background());
    EXPECT_EQ(app->getChildAt(1), app->appManager());
    EXPECT_EQ(app->getChildAt(2), app->header());
    EXPECT_EQ(app->getChildAt(3), app->footerCours());
    EXPECT_EQ(app->getChildAt(4), app->footer());
    EXPECT_EQ(app->appManager()->y(), app->header()->currentHeigth);
    EXPECT_EQ(app->menuLeft()->y(), app->header()->height());
    EXPECT_TRUE(app->header()->cacheAsBitmap());
    EXPECT_TRUE(app->footer()->cacheAsBitmap());
    EXPECT_TRUE(app->backgroundLayer()->cacheAsBitmap());
}

TEST_F(StartupTest, TheNativeServicesAreSetUpPerSystem) {
    struct Case {
        const char* device;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"android-small",
         {"init", "setupBackButton", "init", "setStatusBarColor 0x5FB6EA", "createNativeInput",
          "focusNativeInput", "removeNativeInput"}},
        {"iphonex", {"init", "setupBackButton", "setStatusBarStyle default", "init"}},
        {"iphone8", {"init", "setupBackButton", "init"}},
        {"android-tablet", {"init", "setupBackButton", "init", "setStatusBarColor 0x5FB6EA"}},
    };
    for (const Case& c : cases) {
        start(c.device);
        EXPECT_EQ(platform::NativeServices::instance().calls(), c.calls) << c.device;
        TearDown();
    }
}

TEST_F(StartupTest, AFailingExtensionDoesNotStopTheStart) {
    auto device = *platform::DeviceProfile::preset("iphone8");
    device.extensionInitFails = true;
    prepare(device);
    launch();
    ASSERT_TRUE(app);
    EXPECT_FALSE(app->startError());
    EXPECT_EQ(app->header()->title()->text(), "Morvani");
}

// Which profile start-up selects, from what the storage holds.
TEST_F(StartupTest, ProfileBootstrap) {
    struct Case {
        const char* what;
        std::function<void()> before;
        int selected;
        std::vector<int> listed;
    };
    auto ids = [] {
        std::vector<int> out;
        for (const platform::Value& user : AppData::getUserList().elements()) {
            out.push_back(user.get("id").asInt());
        }
        return out;
    };
    const Case cases[] = {
        {"first start", [] {}, 1, {1}},
        {"other profiles",
         [] {
             ASSERT_TRUE(AppData::createUser("Léa"));
             ASSERT_TRUE(AppData::createUser("Hugo"));
         },
         1,
         {1, 2}},
        {"profile 1 deleted",
         [] {
             ASSERT_TRUE(AppData::createUser("Léa"));
             ASSERT_TRUE(AppData::createUser("Hugo"));
             ASSERT_TRUE(AppData::createUser("Inès"));
             ASSERT_TRUE(AppData::removeUser(1));
         },
         2,
         {2, 3}},
        {"every profile deleted with its records",
         [] {
             ASSERT_TRUE(AppData::createUser("Léa"));
             ASSERT_TRUE(AppData::createUser("Hugo"));
             for (int id : {1, 2}) {
                 ASSERT_TRUE(AppData::removeUser(id));
                 ASSERT_TRUE(AppData::removeUserRecords(id));
             }
         },
         3,
         {3}},
        {"profile 1's records damaged",
         [] {
             ASSERT_TRUE(AppData::createUser("Léa"));
             ASSERT_TRUE(platform::FileSystem::writeText(
                 platform::storageRoots().inApplicationStorage("u/1/stats"), "\x0a\x0b garbage"));
             ASSERT_TRUE(
                 platform::FileSystem::removeFile(platform::storageRoots().inApplicationStorage("u/1/pref")));
         },
         1,
         {1}},
    };
    for (const Case& c : cases) {
        prepare("iphone8");
        c.before();
        // A new process: nothing of the registry is loaded yet.
        AppData::reset();
        launch();
        ASSERT_TRUE(app) << c.what;
        EXPECT_EQ(AppData::currentUserId, c.selected) << c.what;
        ASSERT_TRUE(AppData::currentUserData()) << c.what;
        EXPECT_EQ(ids(), c.listed) << c.what;
        TearDown();
    }
}

}  // namespace
}  // namespace shell
