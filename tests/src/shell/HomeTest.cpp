#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/render/Snapshot.h"
#include "src/rubs/MainMenu.h"
#include "src/shell/BackgroundMain.h"
#include "src/shell/Header.h"
#include "src/tirvel/display/RubManager.h"

namespace shell {
namespace {

using appdata::AppData;
using shell::testing::AppFixture;

class HomeTest : public AppFixture {
  protected:
    std::shared_ptr<rubs::MainMenu> menu() {
        return std::dynamic_pointer_cast<rubs::MainMenu>(app->mainRubManager()->getCurrentInternalRub());
    }
    std::shared_ptr<BackgroundMain> background() {
        return std::dynamic_pointer_cast<BackgroundMain>(app->backgroundLayer()->getCurrentInternalRub());
    }
    void tapAt(const platform::Rectangle& box) { h->tap(box.x + box.width / 2, box.y + box.height / 2); }
};

TEST_F(HomeTest, EachButtonAsksForItsSection) {
    struct Case {
        const char* device;
        size_t button;
        platform::Value path;
    };
    const Case cases[] = {
        {"iphone8", 0, platform::Value::array({4, 0})}, {"iphone8", 1, platform::Value::array({5})},
        {"iphone8", 2, platform::Value::array({3, 0})}, {"iphone8", 3, platform::Value::array({6})},
        {"ipad", 2, platform::Value::array({3, 0})},    {"ipad", 3, platform::Value::array({6, 1})},
    };
    for (const Case& c : cases) {
        start(c.device);
        tapAt(menu()->button(c.button)->getBounds(&h->stage()));
        wait();
        EXPECT_EQ(AppData::currentRubId.debugString(), c.path.debugString()) << c.device << " " << c.button;
        EXPECT_TRUE(app->history()->checkBackAvailable()) << c.device << " " << c.button;
        TearDown();
    }
}

TEST_F(HomeTest, ATapBetweenTheButtonsMovesNowhere) {
    start("android-small");
    const platform::Rectangle first = menu()->button(0)->getBounds(&h->stage());
    const platform::Rectangle second = menu()->button(1)->getBounds(&h->stage());
    ASSERT_GT(second.y, first.y + first.height + 2);
    h->tap(first.x + first.width / 2, (first.y + first.height + second.y) / 2);
    wait();
    EXPECT_EQ(AppData::currentRubId.debugString(), platform::Value::array({"2"}).debugString());
}

TEST_F(HomeTest, TheButtonsSitLowerInPortrait) {
    struct Case {
        const char* device;
        double portraitTop;
    };
    for (const Case& c : {Case{"iphone8", 15}, Case{"ipad", 130}}) {
        start(c.device);
        auto ct = menu()->ctMain();
        EXPECT_EQ(ct->y(), c.portraitTop * AppData::ratio) << c.device;
        EXPECT_EQ(ct->x(), std::round(AppData::appW / 2 - ct->width() / 2)) << c.device;
        // A square stage counts as portrait.
        menu()->setSize(800, 800);
        EXPECT_EQ(ct->y(), c.portraitTop * AppData::ratio) << c.device;
        menu()->setSize(1000, 800);
        EXPECT_EQ(ct->y(), 62 * AppData::ratio) << c.device;
        EXPECT_EQ(ct->x(), std::round(500 - ct->width() / 2)) << c.device;
        TearDown();
    }
}

TEST_F(HomeTest, TheIconsSitInTheButtons) {
    for (const char* device : {"iphone8", "ipad"}) {
        start(device);
        const double ratio = AppData::ratio;
        auto button = menu()->button(0);
        auto icon = button->getChildAt(button->numChildren() - 1);
        const bool tablet = app->tabletLayout();
        EXPECT_EQ(icon->x(), (tablet ? 8 : 2) * ratio) << device;
        EXPECT_EQ(icon->y(), (tablet ? 7 : 2) * ratio) << device;
        EXPECT_EQ(icon->width(), (tablet ? 100 : 77) * ratio) << device;
        EXPECT_FALSE(button->mouseChildren()) << device;
        TearDown();
    }
}

TEST_F(HomeTest, TheHomePictureRestsOnTheBottomEdge) {
    struct Case {
        const char* device;
        double x;  // in stage pixels
    };
    // Handset pictures are 720 x 180 units, twice that at these scale factors.
    const Case cases[] = {
        // iOS: centred, then 43 units to the left since it is wider than the stage.
        {"iphone8", (750 - 1440) / 2.0 - 86},
        // Elsewhere it overhangs the left edge by more than 44 units: hung from the right edge.
        {"android-small", 720 - (1440 - 88)},
    };
    for (const Case& c : cases) {
        start(c.device);
        auto bg = background();
        ASSERT_TRUE(bg) << c.device;
        EXPECT_EQ(bg->bmp()->width(), 1440) << c.device;
        EXPECT_EQ(bg->bmp()->x(), c.x) << c.device;
        const platform::Rectangle box = bg->bmp()->getBounds(&h->stage());
        EXPECT_NEAR(box.y + box.height, h->stage().stageHeight(), 0.5) << c.device;
        EXPECT_EQ(bg->fd()->width(), h->stage().stageWidth()) << c.device;
        TearDown();
    }
}

TEST_F(HomeTest, TheHomePictureFollowsResizesAndIgnoresAnEmptyStage) {
    start("android-small");
    auto bg = background();
    h->stage().setScreenSize(1280, 720, 48);
    // Centred: it overhangs the left edge by less than 44 units.
    EXPECT_EQ(bg->bmp()->x(), (1280 - 1440) / 2.0);
    EXPECT_EQ(bg->fd()->width(), 1280);
    h->stage().setScreenSize(0, 0, 0);
    EXPECT_EQ(bg->bmp()->x(), (1280 - 1440) / 2.0);
    // Away from the stage it waits, and catches up when it comes back.
    auto moved = nav().goRub(tirvel::display::makeRubPath({5}));
    ASSERT_TRUE(moved);
    wait();
    h->stage().setScreenSize(720, 1280, 48);
    ASSERT_TRUE(nav().goBack());
    wait();
    EXPECT_EQ(bg->bmp()->x(), 720 - (1440 - 88));
}

TEST_F(HomeTest, TheTabletPictureSpansTheScreen) {
    start("ipad");
    auto bg = background();
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->bmp()->width(), h->stage().fullScreenWidth());
    EXPECT_EQ(bg->bmp()->x(), 0);
    EXPECT_EQ(bg->fd()->width(), h->stage().fullScreenWidth());
    const platform::Rectangle box = bg->bmp()->getBounds(&h->stage());
    EXPECT_NEAR(box.y + box.height, h->stage().stageHeight(), 0.5);
    EXPECT_STREQ(BackgroundMain::symbolFor(true, 1024, 748), BackgroundMain::kSymbol);
    EXPECT_STREQ(BackgroundMain::symbolFor(true, 1025, 748), BackgroundMain::kWideSymbol);
    EXPECT_STREQ(BackgroundMain::symbolFor(false, 320, 480), BackgroundMain::kWideSymbol);
}

TEST_F(HomeTest, SnapshotsOfTheMainMenu) {
    for (const char* device : {"iphone8", "iphonex", "android-small", "ipad"}) {
        start(device);
        wait();
        auto result = platform::Snapshot::compareStage(
            h->stage(), std::string(ROADCODE_TEST_DATA) + "/main-menu-" + device + ".png");
        EXPECT_TRUE(result.ok) << device << ": " << result.message;
        TearDown();
    }
}

}  // namespace
}  // namespace shell
