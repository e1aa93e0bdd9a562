#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "QcmRunFixture.h"
#include "platform/device/NativeApplication.h"
#include "platform/device/NativeServices.h"
#include "platform/display/StageOrientationEvent.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/media/SoundMixer.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"
#include "src/appdata/PopLoad.h"
#include "src/rubs/MainMenu.h"
#include "src/rubs/SerieGrid.h"
#include "src/shell/Header.h"
#include "src/shell/PopHelp.h"
#include "src/shell/PopShare.h"
#include "src/tirvel/appManager/AppManager.h"

namespace shell {
namespace {

using appdata::AppData;
using platform::NativeApplication;
using platform::StageOrientation;
using platform::StageQuality;
using tirvel::display::makeRubPath;

class LifecycleTest : public shell::testing::QcmRunFixture {
  protected:
    // Started with a silent sound card, so that the mixer's volume is real.
    void start(const std::string& device) {
        QcmRunFixture::start(device);
        mixer = std::make_unique<platform::AudioMixer>(
            h->loop(), std::make_unique<platform::SilentAudioDevice>(h->loop()));
        platform::AudioMixer::setCurrent(mixer.get());
    }
    void TearDown() override {
        platform::AudioMixer::setCurrent(nullptr);
        mixer.reset();
        QcmRunFixture::TearDown();
    }
    std::unique_ptr<platform::AudioMixer> mixer;
    static std::string path() { return AppData::currentRubId.debugString(); }
    static std::string pathOf(std::initializer_list<const char*> ids) {
        std::vector<platform::Value> values;
        for (const char* id : ids) {
            values.emplace_back(id);
        }
        return platform::Value::array(values).debugString();
    }
    void go(std::initializer_list<tirvel::display::RubId> ids) {
        ASSERT_TRUE(nav().goRub(makeRubPath(ids)));
        wait();
    }
    // The main menu's content, which it centres on the width it is laid out for.
    double menuX() {
        auto menu = std::dynamic_pointer_cast<rubs::MainMenu>(app->mainRubManager()->getCurrentInternalRub());
        return menu ? menu->ctMain()->x() : -1;
    }
    double menuXFor(double width) {
        auto menu = std::dynamic_pointer_cast<rubs::MainMenu>(app->mainRubManager()->getCurrentInternalRub());
        return std::round(width / 2 - menu->ctMain()->width() / 2);
    }
    bool back() { return h->key(platform::Keyboard::BACK); }
    static constexpr int64_t kSixHours = MainApp::kBackgroundExitMs;
    static void background() { NativeApplication::instance().systemDeactivated(); }
    static void foreground() { NativeApplication::instance().systemActivated(); }
    bool onTop(const platform::DisplayObject* popup) {
        return app->getChildAt(app->numChildren() - 1).get() == popup;
    }
};

TEST_F(LifecycleTest, TheHandsetVetoesRotationUnlessAllowedAndStopsTheNotice) {
    for (const char* device : {"iphone8", "android-small", "ipad", "android-tablet"}) {
        start(device);
        const bool tablet = app->tabletLayout();
        // Whatever turns automatic rotation on, a vetoed turn never reaches a later listener.
        h->stage().setAutoOrients(true);
        int laterListener = 0;
        h->stage().addEventListener(platform::StageOrientationEvent::ORIENTATION_CHANGING,
                                    [&](platform::Event&) { ++laterListener; });
        EXPECT_EQ(h->rotate(StageOrientation::RotatedLeft), tablet) << device;
        EXPECT_EQ(laterListener, tablet ? 1 : 0) << device;
        h->rotate(StageOrientation::Default);
        AppData::setOrientationEnabled(true);
        EXPECT_TRUE(h->rotate(StageOrientation::RotatedRight)) << device;
        EXPECT_EQ(laterListener, tablet ? 3 : 1) << device;
        TearDown();
    }
}

// iOS lays the screens out before the stage turns; elsewhere the resize that follows does it.
TEST_F(LifecycleTest, TheScreensFollowARotation) {
    for (const char* device : {"iphone8", "android-small"}) {
        start(device);
        AppData::setOrientationEnabled(true);
        const double fullHeight = h->stage().fullScreenHeight();
        int xBeforeTurn = -1;
        h->stage().addEventListener(platform::StageOrientationEvent::ORIENTATION_CHANGING,
                                    [&](platform::Event&) { xBeforeTurn = static_cast<int>(menuX()); });
        ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft)) << device;
        if (AppData::isIOS) {
            EXPECT_EQ(xBeforeTurn, menuXFor(fullHeight)) << device;
        } else {
            EXPECT_EQ(menuX(), menuXFor(h->stage().stageWidth())) << device;
        }
        EXPECT_EQ(AppData::appW, h->stage().fullScreenWidth()) << device;
        EXPECT_EQ(AppData::appH, h->stage().stageHeight()) << device;
        TearDown();
    }
}

// The tablet turns on every screen: the header spans the new width, its title centred and its
// help icon kept at the same distance from the right edge, on screen too, where the bar is
// drawn from its picture (a turn redraws the whole frame).
TEST_F(LifecycleTest, OnATabletTheHeaderFollowsATurnAndBack) {
    start("ipad");
    go({5});
    platform::Renderer renderer;
    renderer.render(h->stage());
    const Header& header = *app->header();
    auto helpGap = [&] {
        return h->stage().stageWidth() - header.icon("btHelp")->getBounds(&h->stage()).right();
    };
    const double portraitGap = helpGap();
    // The largest difference of a channel over the bar's rows, between the frame drawn on from
    // the last one and a fresh drawing of the stage.
    auto barDrawnAnew = [&] {
        renderer.render(h->stage());
        const int w = h->stage().stageWidth();
        auto fresh = platform::Renderer::renderObject(h->stage(), w, h->stage().stageHeight());
        int worst = 0;
        for (int y = 0; y < header.currentHeigth; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t a = renderer.image()->getPixel(x, y), b = fresh->getPixel(x, y);
                for (int shift : {0, 8, 16}) {
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                     static_cast<int>((b >> shift) & 0xFF)));
                }
            }
        }
        return worst;
    };
    for (StageOrientation turn : {StageOrientation::RotatedLeft, StageOrientation::Default}) {
        ASSERT_TRUE(h->rotate(turn));
        wait();
        const double width = h->stage().stageWidth();
        const platform::Rectangle title = header.title()->getBounds(&h->stage());
        EXPECT_NEAR(title.x + title.width / 2, width / 2, 1) << width;
        EXPECT_NEAR(helpGap(), portraitGap, 1) << width;
        EXPECT_LE(barDrawnAnew(), 2) << width;
    }
}

// The tablet's test hub passes a turn on to the grid it shows: four cells a row in portrait,
// six in landscape, and four again once back.
TEST_F(LifecycleTest, OnATabletTheTestHubsGridFollowsATurn) {
    start("ipad");
    go({3, 0});
    auto hub = std::dynamic_pointer_cast<tirvel::display::RubManager>(
        app->mainRubManager()->getCurrentInternalRub());
    ASSERT_TRUE(hub);
    auto grid = std::dynamic_pointer_cast<rubs::SerieGrid>(hub->getCurrentInternalRub());
    ASSERT_TRUE(grid);
    auto firstRow = [&] {
        int n = 0;
        for (const auto& tile : grid->tiles()) {
            n += tile->y() == grid->tiles().front()->y() ? 1 : 0;
        }
        return n;
    };
    const int portrait = firstRow();
    ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft));
    wait();
    EXPECT_GT(firstRow(), portrait);
    const double right =
        grid->tiles().at(static_cast<std::size_t>(firstRow() - 1))->getBounds(&h->stage()).right();
    EXPECT_LE(right, h->stage().stageWidth());
    ASSERT_TRUE(h->rotate(StageOrientation::Default));
    wait();
    EXPECT_EQ(firstRow(), portrait);
}

TEST_F(LifecycleTest, AResizeLaysOutTheScreenButNotWhileARunHasIt) {
    start("android-small");
    h->stage().setScreenSize(800, 1280, 48);
    EXPECT_EQ(AppData::appW, 800);
    EXPECT_EQ(AppData::appH, 1232);
    EXPECT_EQ(menuX(), menuXFor(800));
    // A zero side: stored, nothing laid out.
    h->stage().setScreenSize(0, 1280, 48);
    EXPECT_EQ(AppData::appW, 0);
    EXPECT_EQ(menuX(), menuXFor(800));
    h->stage().setScreenSize(720, 1280, 48);

    addPack("12");
    request(12, "base");
    frames(4);
    ASSERT_TRUE(app->runOnDisplay());
    const double before = menuX();
    h->stage().setScreenSize(640, 1136, 48);
    EXPECT_EQ(menuX(), before);
    EXPECT_EQ(AppData::appW, 640);
    launcherMade()->send("qcm_quit_back_to_main");
    EXPECT_EQ(menuX(), menuXFor(640));
}

TEST_F(LifecycleTest, TheBackKeyPerLayout) {
    // Handset: the main menu in portrait with no history leaves the application.
    start("android-small");
    EXPECT_TRUE(back());
    EXPECT_TRUE(NativeApplication::instance().exitRequested());
    TearDown();

    start("android-small");
    go({"3"});
    EXPECT_FALSE(back());
    wait();
    EXPECT_EQ(path(), pathOf({"2"}));
    // Landscape (a screen that allows it): nothing happens.
    go({"3"});
    AppData::setOrientationEnabled(true);
    ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft));
    EXPECT_FALSE(back());
    wait();
    EXPECT_EQ(path(), pathOf({"3"}));
    EXPECT_FALSE(NativeApplication::instance().exitRequested());
    TearDown();

    // Tablet: back in landscape too, and the platform's action with no history.
    start("android-tablet");
    go({"3"});
    ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft));
    EXPECT_FALSE(back());
    wait();
    EXPECT_EQ(path(), pathOf({"2"}));
    EXPECT_TRUE(back());
    EXPECT_TRUE(NativeApplication::instance().exitRequested());
}

TEST_F(LifecycleTest, BackDuringARunIsTheEnginesAlone) {
    for (const char* device : {"iphone8", "ipad"}) {
        start(device);
        go({"3"});
        addPack("12");
        request(12, "base");
        // During the two-frame wait as during the run: kept, and nothing moves.
        for (int frame = 0; frame < 5; ++frame) {
            EXPECT_FALSE(back()) << device << " frame " << frame;
            frames(1);
        }
        EXPECT_TRUE(app->runOnDisplay()) << device;
        EXPECT_EQ(path(), pathOf({"3"})) << device;
        EXPECT_FALSE(NativeApplication::instance().exitRequested()) << device;
        TearDown();
    }
}

TEST_F(LifecycleTest, BackClosesTheTopPopupAndNothingBeneathMoves) {
    start("android-small");
    go({"3"});
    // The quiz engine's own Back listener comes later; a popup keeps the key from it.
    int engineHeard = 0;
    NativeApplication::instance().addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                                   [&](platform::Event&) { ++engineHeard; });
    platform::Event help(Header::ON_GOHELP_REQUEST);
    app->header()->dispatchEvent(help);
    ASSERT_TRUE(onTop(app->popupHelp().get()));
    EXPECT_FALSE(back());
    EXPECT_FALSE(app->popupHelp()->parent());
    EXPECT_EQ(path(), pathOf({"3"}));
    EXPECT_EQ(engineHeard, 0);

    // A message with a single button takes the key and stays.
    app->popup()->show("Ajouter un autre thème", "", "Ok", "Un message.", false, true);
    EXPECT_FALSE(back());
    EXPECT_TRUE(onTop(app->popup().get()));
    EXPECT_EQ(path(), pathOf({"3"}));
    pressDialog("bt1");

    // A two-button dialog: Back is its cancel.
    request(1, "exam");
    ASSERT_TRUE(dialogShown());
    EXPECT_FALSE(back());
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(downloadShown());

    // The download popup: Back is its close button.
    request(7, "base");
    ASSERT_TRUE(downloadShown());
    EXPECT_FALSE(back());
    EXPECT_FALSE(downloadShown());
    wait();
    EXPECT_EQ(path(), pathOf({"3"}));
    EXPECT_EQ(engineHeard, 0);

    // With the popups gone, Back is the screens' again.
    EXPECT_FALSE(back());
    wait();
    EXPECT_EQ(path(), pathOf({"2"}));
    EXPECT_EQ(engineHeard, 1);
}

TEST_F(LifecycleTest, TheDeviceMaySleepAMinuteAfterTheLastTap) {
    start("iphone8");
    NativeApplication& native = NativeApplication::instance();
    native.setSystemIdleMode(NativeApplication::NORMAL);
    h->tap(10, 600);
    EXPECT_EQ(native.systemIdleMode(), NativeApplication::KEEP_AWAKE);
    h->advance(59000);
    h->tap(10, 600);
    h->advance(59000);
    EXPECT_EQ(native.systemIdleMode(), NativeApplication::KEEP_AWAKE);
    h->advance(1100);
    EXPECT_EQ(native.systemIdleMode(), NativeApplication::NORMAL);
    h->tap(10, 600);
    EXPECT_EQ(native.systemIdleMode(), NativeApplication::KEEP_AWAKE);
}

TEST_F(LifecycleTest, TheBackgroundAndTheReturnOutsideARun) {
    struct Case {
        const char* device;
        double menuRate;
        bool exits;
        bool guard;
    };
    const Case cases[] = {
        {"iphone8", 30, false, false}, {"iphonex", 60, false, false},      {"android-small", 30, true, false},
        {"ipad", 60, false, true},     {"android-tablet", 60, true, true},
    };
    for (const Case& c : cases) {
        start(c.device);
        const bool tablet = app->tabletLayout();
        NativeApplication& native = NativeApplication::instance();
        platform::SoundMixer::setVolume(0.5);
        app->popupShare()->show("Partage");
        ASSERT_TRUE(app->popupShare()->parent()) << c.device;
        background();
        EXPECT_EQ(platform::SoundMixer::volume(), 0) << c.device;
        EXPECT_EQ(h->stage().frameRate(), 5) << c.device;
        EXPECT_EQ(h->stage().quality(), StageQuality::Low) << c.device;
        EXPECT_EQ(native.systemIdleMode(), NativeApplication::NORMAL) << c.device;
        EXPECT_EQ(app->exitScheduled(), c.exits) << c.device;
        // A return within the six hours keeps the application.
        h->advance(3600000);
        platform::NativeServices::instance().resetForTests();
        foreground();
        EXPECT_FALSE(app->exitScheduled()) << c.device;
        EXPECT_EQ(platform::SoundMixer::volume(), 0.5) << c.device;
        EXPECT_EQ(h->stage().frameRate(), c.menuRate) << c.device;
        EXPECT_FALSE(app->popupShare()->parent()) << c.device;
        const auto& calls = platform::NativeServices::instance().calls();
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "guardBlackScreen") != calls.end(), c.guard)
            << c.device;
        if (tablet) {
            EXPECT_EQ(h->stage().quality(), StageQuality::Best) << c.device;
        } else {
            EXPECT_EQ(h->stage().quality(), StageQuality::Medium) << c.device;
            EXPECT_EQ(native.systemIdleMode(), NativeApplication::KEEP_AWAKE) << c.device;
            h->advance(1000);
            EXPECT_EQ(h->stage().quality(), StageQuality::Low) << c.device;
            h->advance(1000);
            EXPECT_EQ(h->stage().quality(), StageQuality::Best) << c.device;
        }
        h->advance(kSixHours);
        EXPECT_FALSE(native.exitRequested()) << c.device;
        // Six hours in the background end the application, but on iOS.
        background();
        h->advance(kSixHours - 1);
        EXPECT_FALSE(native.exitRequested()) << c.device;
        h->advance(1);
        EXPECT_EQ(native.exitRequested(), c.exits) << c.device;
        TearDown();
    }
}

// The quiz engine resumes first; the shell gives back what it left alone as it was when the
// application left.
TEST_F(LifecycleTest, TheReturnDuringARunKeepsWhatTheEngineResumed) {
    struct Case {
        const char* device;
        double rateBefore, volumeBefore;
        double engineRate;  // 0: the engine's resume sets no rate
        double rateAfter;
    };
    const Case cases[] = {
        // The results screen's rate, and the learner's mute, come back.
        {"iphone8", 25, 0, 0, 25},
        {"iphone8", 5, 0.75, 0, 5},
        // A video resumed at 30 keeps its rate.
        {"iphone8", 5, 1, 30, 30},
        {"ipad", 25, 0.25, 0, 25},
        {"android-tablet", 5, 1, 30, 30},
    };
    for (const Case& c : cases) {
        start(c.device);
        addPack("12");
        request(12, "base");
        frames(4);
        ASSERT_TRUE(app->runOnDisplay()) << c.device;
        h->stage().setFrameRate(c.rateBefore);
        platform::SoundMixer::setVolume(c.volumeBefore);
        if (c.engineRate > 0) {
            NativeApplication::instance().addEventListener(
                platform::Event::ACTIVATE, [&](platform::Event&) { h->stage().setFrameRate(c.engineRate); });
        }
        background();
        h->advance(60000);
        foreground();
        EXPECT_EQ(h->stage().frameRate(), c.rateAfter) << c.device << " " << c.rateBefore;
        EXPECT_EQ(platform::SoundMixer::volume(), c.volumeBefore) << c.device << " " << c.rateBefore;
        TearDown();
    }
}

}  // namespace
}  // namespace shell
