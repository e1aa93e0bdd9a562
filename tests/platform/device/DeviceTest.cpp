/*
 * Checks how a screen is judged to be a tablet, and the program-wide services for the
 * application's life, native calls and random numbers. NativeApplication, NativeServices and the
 * installed device profile outlive a test, so the tests that change them put them back before they
 * end; otherwise a listener or a failing profile would reach the next test.
 */
#include <gtest/gtest.h>

#include "platform/device/Capabilities.h"
#include "platform/device/NativeApplication.h"
#include "platform/device/NativeServices.h"
#include "platform/device/Random.h"
#include "platform/input/KeyboardEvent.h"

namespace platform {
namespace {

TEST(Device, TabletLayoutNeedsMoreThan540DensityIndependentPixels) {
    struct Case {
        int w, h;
        double dpi;
        bool tablet;
    };
    // The shorter side counts, in units of 1/160 inch: 675 pixels at 200 dpi give 675 * 160 / 200
    // = 540, which is not enough, while 800 at 213 dpi give about 601. A density of 0 counts as no
    // tablet.
    for (const auto& c :
         {Case{675, 1200, 200, false}, Case{768, 1024, 132, true}, Case{800, 1280, 213, true},
          Case{750, 1334, 326, false}, Case{1920, 1200, 224, true}, Case{100, 100, 0, false}}) {
        EXPECT_EQ(Capabilities::isTabletScreen(c.w, c.h, c.dpi), c.tablet)
            << c.w << "x" << c.h << "@" << c.dpi;
    }
}

TEST(Device, PresetsChooseTheirLayoutAsRealDevicesWould) {
    for (const auto& name : DeviceProfile::presetNames()) {
        auto p = DeviceProfile::preset(name);
        ASSERT_TRUE(p) << name;
        bool tablet = Capabilities::isTabletScreen(p->screenWidth, p->screenHeight, p->dpi);
        EXPECT_EQ(tablet, name == "ipad" || name == "android-tablet") << name;
    }
    EXPECT_FALSE(DeviceProfile::preset("nokia"));
}

TEST(Device, BackKeyLeavesUnlessPrevented) {
    auto& app = NativeApplication::instance();
    app.resetForTests();
    EXPECT_TRUE(app.hardwareKeyDown(Keyboard::BACK));
    EXPECT_TRUE(app.exitRequested());
    // Clears the exit request left by the first press, so that the checks below judge the second
    // press alone.
    app.resetForTests();
    app.addEventListener(KeyboardEvent::KEY_DOWN, [](Event& e) { e.preventDefault(); });
    EXPECT_FALSE(app.hardwareKeyDown(Keyboard::BACK));
    EXPECT_FALSE(app.exitRequested());
    app.resetForTests();
}

TEST(Device, ActivationNoticesAreSentOncePerChange) {
    auto& app = NativeApplication::instance();
    app.resetForTests();
    std::vector<std::string> log;
    app.addEventListener(Event::ACTIVATE, [&](Event& e) { log.push_back(e.type()); });
    app.addEventListener(Event::DEACTIVATE, [&](Event& e) { log.push_back(e.type()); });
    app.systemDeactivated();
    // The application is already inactive here, so this call must send nothing.
    app.systemDeactivated();
    app.systemActivated();
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
    app.resetForTests();
}

TEST(Device, NativeServicesRecordCallsAndCanFailToStart) {
    auto& ns = NativeServices::instance();
    ns.resetForTests();
    auto profile = DeviceProfile::defaultProfile();
    profile.extensionInitFails = true;
    // Must come before init(), which fails because of this profile. The failed call is still
    // recorded, and so is the colour set after it.
    Capabilities::install(profile);
    EXPECT_FALSE(ns.init().ok());
    ns.setStatusBarColor(0x5FB6EA);
    EXPECT_EQ(ns.calls(), (std::vector<std::string>{"init", "setStatusBarColor 0x5FB6EA"}));
    Capabilities::install(DeviceProfile::defaultProfile());
    ns.resetForTests();
}

TEST(Device, RandomIsRepeatableWhenSeeded) {
    Random::seed(42);
    int a = Random::below(1000);
    double b = Random::next();
    // The same seed restarts the sequence, so the same draws in the same order must repeat. An
    // empty range, below(0), gives 0.
    Random::seed(42);
    EXPECT_EQ(Random::below(1000), a);
    EXPECT_EQ(Random::next(), b);
    EXPECT_EQ(Random::below(0), 0);
}

}  // namespace
}  // namespace platform
