#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/display/PointerInput.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/testing/Headless.h"
#include "src/ui/ScrollMe.h"

namespace ui {
namespace {

using platform::Sprite;
using platform::SpritePtr;

SpritePtr block(const std::string& name, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x999999);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// A window of 100 x 100 at (20, 30) with content of a chosen height in it, and a scroll bar of
// a chosen track height at (200, 30).
class ScrollMeTest : public ::testing::Test {
  protected:
    void build(double trackH, double contentH, bool round = false, bool onStage = true) {
        // The window's own drawing gives its bounds; its mask does not count in them.
        zone = block("zone", 100, 100);
        auto msk = std::make_shared<platform::Shape>();
        msk->setName("msk");
        msk->graphics().beginFill(0);
        msk->graphics().drawRect(0, 0, 100, 100);
        zone->addChild(msk);
        zone->setX(20);
        zone->setY(30);
        content = block("content", 100, contentH);
        content->setX(20);
        content->setY(30);
        bar = std::make_shared<Sprite>();
        bar->addChild(block("fd", 10, trackH));
        bar->addChild(block("bt", 10, 20));
        bar->setX(200);
        bar->setY(30);
        thumb = bar->child<Sprite>("bt");
        host.stage().addChild(content);
        host.stage().addChild(zone);
        if (onStage) {
            host.stage().addChild(bar);
        }
        scroll = std::make_unique<ScrollMe>(content, bar, zone, true, round);
    }
    void settle() { host.advanceFrames(ScrollMe::GLIDE_FRAMES + 1); }

    platform::testing::Headless host{400, 600};
    SpritePtr zone, content, bar, thumb;
    std::unique_ptr<ScrollMe> scroll;
};

TEST_F(ScrollMeTest, ThumbSizeAndTravels) {
    struct Case {
        double trackH, contentH;
        double thumbH, thumbTravel, contentTravel;
        bool thumbShown;
    };
    const std::vector<Case> cases = {
        {200, 400, 50, 150, 300, true}, {200, 2000, 30, 170, 1900, true},  // raised to the 15 % minimum
        {200, 110, 180, 20, 10, true},                                     // lowered to the 90 % maximum
        {200, 100, 180, 20, 0, false},  // content no higher than the window
        {200, 40, 180, 20, 0, false},   {300, 400, 75, 225, 300, true},
    };
    for (const auto& c : cases) {
        build(c.trackH, c.contentH);
        EXPECT_DOUBLE_EQ(thumb->height(), c.thumbH) << c.contentH;
        EXPECT_DOUBLE_EQ(scroll->thumbTravel(), c.thumbTravel) << c.contentH;
        EXPECT_DOUBLE_EQ(scroll->contentTravel(), c.contentTravel) << c.contentH;
        EXPECT_EQ(thumb->visible(), c.thumbShown) << c.contentH;
        EXPECT_EQ(scroll->dragRect(), (platform::Rectangle{0, 0, 0, c.thumbTravel}));
        host.stage().removeChildren();
    }
}

TEST_F(ScrollMeTest, SetSizeStretchesTheTrackAndRecomputes) {
    build(200, 400);
    scroll->setSize(300);
    EXPECT_DOUBLE_EQ(thumb->height(), 75);
    EXPECT_DOUBLE_EQ(scroll->thumbTravel(), 225);
    // A press on the stretched track still centres the thumb under the pointer.
    host.press(205, 30 + 150);
    EXPECT_DOUBLE_EQ(thumb->y(), 150 - 37.5);
}

TEST_F(ScrollMeTest, TrackPressCentresTheThumbAndGlidesTheContent) {
    build(200, 400);
    host.press(205, 30 + 100);
    host.release(205, 30 + 100);
    EXPECT_DOUBLE_EQ(thumb->y(), 75);
    EXPECT_DOUBLE_EQ(scroll->getCoefScroll(), 0.5);
    host.advanceFrames(3);
    EXPECT_GT(content->y(), 30 - 150);
    settle();
    EXPECT_DOUBLE_EQ(content->y(), 30 - 150);

    host.press(205, 30 + 195);  // near the end: the thumb stops at its travel
    EXPECT_DOUBLE_EQ(thumb->y(), 150);
    EXPECT_DOUBLE_EQ(scroll->getCoefScroll(), 1);
    host.press(205, 30 + 3);
    EXPECT_DOUBLE_EQ(thumb->y(), 0);
    EXPECT_DOUBLE_EQ(scroll->getCoefScroll(), 0);
}

TEST_F(ScrollMeTest, RoundedPositionsGoUp) {
    build(200, 401, true);
    host.press(205, 30 + 100);
    settle();
    EXPECT_DOUBLE_EQ(content->y(), std::ceil(30 - 301 * 0.5));
    build(200, 401, false);
    host.press(205, 30 + 100);
    settle();
    EXPECT_DOUBLE_EQ(content->y(), 30 - 301 * 0.5);
}

TEST_F(ScrollMeTest, WheelOverTheWindowScrollsBySteps) {
    build(200, 400);
    host.wheel(300, 300, -3);  // off the window: ignored
    EXPECT_EQ(scroll->getCoefScroll(), 0);
    host.wheel(50, 50, -3);
    EXPECT_DOUBLE_EQ(scroll->getCoefScroll(), 15.0 / 300);
    EXPECT_DOUBLE_EQ(thumb->y(), 150 * 15.0 / 300);
    settle();
    EXPECT_DOUBLE_EQ(content->y(), 30 - 15);
    host.wheel(50, 50, 10);  // back past the top
    EXPECT_EQ(scroll->getCoefScroll(), 0);
}

TEST_F(ScrollMeTest, TheWheelIsHeardOnceTheScrollBarJoinsTheStage) {
    build(200, 400, false, false);
    host.wheel(50, 50, -3);
    EXPECT_EQ(scroll->getCoefScroll(), 0);
    host.stage().addChild(bar);
    host.wheel(50, 50, -3);
    EXPECT_GT(scroll->getCoefScroll(), 0);
}

TEST_F(ScrollMeTest, ArrowsMoveFiveSteps) {
    build(200, 400);
    auto up = block("up", 10, 10);
    auto down = block("down", 10, 10);
    up->setX(250);
    down->setX(250);
    down->setY(50);
    host.stage().addChild(up);
    host.stage().addChild(down);
    scroll->setFleches(up, down);
    host.tap(255, 55);
    EXPECT_DOUBLE_EQ(scroll->getCoefScroll(), 25.0 / 300);
    settle();
    EXPECT_DOUBLE_EQ(content->y(), 30 - 25);
    host.tap(255, 5);
    host.tap(255, 5);
    EXPECT_EQ(scroll->getCoefScroll(), 0);
}

TEST_F(ScrollMeTest, DraggingTheThumbScrolls) {
    build(200, 400);
    host.press(205, 40);  // on the thumb, 10 px below its top
    host.move(205, 40 + 75);
    EXPECT_DOUBLE_EQ(thumb->y(), 75);
    EXPECT_DOUBLE_EQ(scroll->getCoefScroll(), 0.5);
    host.move(205, 400);  // past the end: held at the travel
    EXPECT_DOUBLE_EQ(thumb->y(), 150);
    EXPECT_DOUBLE_EQ(scroll->getCoefScroll(), 1);
    host.release(205, 400);
    host.move(205, 60);  // released: the thumb no longer follows
    EXPECT_DOUBLE_EQ(thumb->y(), 150);
    settle();
    EXPECT_DOUBLE_EQ(content->y(), 30 - 300);
}

TEST_F(ScrollMeTest, GoUpAndGoDown) {
    build(200, 400);
    scroll->goDown();
    EXPECT_DOUBLE_EQ(thumb->y(), 150);
    EXPECT_EQ(scroll->getCoefScroll(), 1);
    settle();
    EXPECT_DOUBLE_EQ(content->y(), 30 - 300);
    scroll->goUp();
    settle();
    EXPECT_EQ(scroll->getCoefScroll(), 0);
    EXPECT_DOUBLE_EQ(content->y(), 30);
}

TEST_F(ScrollMeTest, WithNothingToScrollEveryInputLeavesTheContentAtTheTop) {
    build(200, 60);
    auto down = block("down", 10, 10);
    down->setX(250);
    host.stage().addChild(down);
    scroll->setFleches(nullptr, down);
    host.wheel(50, 50, -3);
    host.tap(255, 5);
    host.tap(205, 150);
    thumb->setVisible(true);  // even a thumb shown by hand does not drag
    host.drag(205, 40, 205, 120, 100);
    scroll->goDown();
    settle();
    EXPECT_EQ(scroll->getCoefScroll(), 0);
    EXPECT_EQ(thumb->y(), 0);
    EXPECT_DOUBLE_EQ(content->y(), 30);
    EXPECT_FALSE(std::isnan(content->y()));
}

TEST_F(ScrollMeTest, TheWindowMasksTheContentAndTakesNoPointer) {
    build(200, 400);
    EXPECT_EQ(content->mask(), zone->getChildByName("msk"));
    EXPECT_EQ(zone->alpha(), 0);
    EXPECT_FALSE(zone->mouseEnabled());
    EXPECT_EQ(host.stage().input().hitTarget(50, 50), content);
}

}  // namespace
}  // namespace ui
