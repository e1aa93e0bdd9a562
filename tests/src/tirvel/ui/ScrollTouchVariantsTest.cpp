/*
 * Puts the horizontal scroller ScrollTouchBaseX and the quiz scroller ScrollTouchBaseQcm through
 * simulated gestures and frames, with an eye to what sets them apart from the vertical one: their
 * latency, snap distance, treatment of presses and switching off. Strip and QuizPane are aliases
 * of one fixture, so googletest reports two suites with the same set-up. GlideSnap sends all three
 * scrollers home over the same 300 px.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScrollFixture.h"
#include "src/tirvel/ui/ScrollTouchBaseQcm.h"
#include "src/tirvel/ui/ScrollTouchCore.h"

namespace tirvel::ui::testing {
namespace {

using Strip = ScrollFixture;
using QuizPane = ScrollFixture;

TEST_F(Strip, DragsAlongXAndGlidesBackInsideItsBounds) {
    addList(480, 1000);  // a strip 1000 px wide in a 320 px viewport
    ScrollTouchBaseX scroller(list, 320);
    // The latest step of 10 px throws the strip from -100 to -300. The second drag ends at -300 +
    // 310 = 10 and is held, so the strip returns to 0; the third aims far past the end and stops
    // at 320 - 1000 = -680.
    flickX(300, ScrollFixture::steps(300, 200, 10), 300, 20);
    EXPECT_DOUBLE_EQ(list->x(), -100);
    EXPECT_EQ(scroller.currentPos(), -100);
    EXPECT_DOUBLE_EQ(list->y(), 0);
    settle();
    EXPECT_DOUBLE_EQ(list->x(), -300);

    flickX(0, {200, 310, 310}, 300, 20);  // held past the base
    settle();
    EXPECT_DOUBLE_EQ(list->x(), 0);

    flickX(300, {200, 100}, 300, 20);  // thrown past the end
    settle();
    EXPECT_DOUBLE_EQ(list->x(), 320 - 1000);
}

TEST_F(Strip, TakesEveryPressAndUsesItsOwnLatency) {
    addList(480, 1000);
    ScrollTouchBaseX scroller(list, 320);
    // The two latencies are set apart to show which one counts: a 50 px drag of 300 ms passes as a
    // tap under 600 and would not under 0.
    ScrollTouchBase::latency = 0;
    ScrollTouchBaseX::latency = 600;
    EXPECT_TRUE(flickX(300, ScrollFixture::steps(300, 250, 5), 300, 20));
    EXPECT_EQ(itemPresses, 0);
    EXPECT_EQ(itemMoves, 0);
    settle();
    EXPECT_FALSE(flickX(300, ScrollFixture::steps(300, 250, 5), 700, 20));
}

TEST_F(Strip, GoUpGlidesHomeByHalves) {
    addList(480, 1000);
    list->setX(-300);
    ScrollTouchBaseX scroller(list, 320);
    scroller.goUp();
    host.advanceFrames(1);
    EXPECT_DOUBLE_EQ(list->x(), -150);
    settle();
    EXPECT_DOUBLE_EQ(list->x(), 0);
}

TEST_F(Strip, UpdateWidthVisibleTakesEffectAtTheNextRelease) {
    addList(480, 1000);
    list->setX(-400);
    ScrollTouchBaseX scroller(list, 320);
    scroller.updateWidthVisible(1200);  // now the strip fits: every drag ends at the base
    EXPECT_DOUBLE_EQ(list->x(), -400);
    flickX(200, {190}, 100, 20);
    settle();
    EXPECT_DOUBLE_EQ(list->x(), 0);
}

// How close each scroller's glide comes before it snaps: from 300 px away, halving each frame,
// 0.4 px is reached after 10 steps and 0.2 px after 11; the frame after that snaps.
struct SnapCase {
    std::string name;
    bool horizontal;
    std::function<void(std::shared_ptr<platform::Sprite>)> goHome;
    // Ten halvings leave 300 / 1024 = 0.29 px, within 0.4, so frame 11 snaps. Getting within 0.2
    // takes one more halving, to 0.15, and frame 12 snaps.
    int framesToRest;
};

class GlideSnap : public ScrollFixture, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(GlideSnap, SnapsAtItsOwnDistance) {
    const SnapCase& c = GetParam();
    addList(2000, 2000);
    auto position = [&] { return c.horizontal ? list->x() : list->y(); };
    (c.horizontal ? list->setX(-300) : list->setY(-300));
    c.goHome(list);
    host.advanceFrames(c.framesToRest - 1);
    EXPECT_LT(position(), 0);
    host.advanceFrames(1);
    EXPECT_EQ(position(), 0);
}

// The scroller in each lambda is a temporary that is gone before the first frame. The glide still
// runs because the core lives on with the list.
INSTANTIATE_TEST_SUITE_P(
    Scrollers, GlideSnap,
    ::testing::Values(
        SnapCase{"VerticalWithin04", false, [](auto content) { ScrollTouchBase(content, 480).goUp(); }, 11},
        SnapCase{"HorizontalWithin02", true, [](auto content) { ScrollTouchBaseX(content, 320).goUp(); }, 12},
        SnapCase{"QuizWithin02", false, [](auto content) { ScrollTouchBaseQcm(content, 480).goUp(); }, 12}),
    [](const ::testing::TestParamInfo<SnapCase>& param) { return param.param.name; });

TEST_F(QuizPane, WithholdsTheReleaseOfAnyDrag) {
    addList(2000);
    ScrollTouchBaseQcm scroller(list, 480);
    // Short and quick: the vertical list scroller would let it through as a tap.
    EXPECT_FALSE(flickY(300, {295}, 10));
    EXPECT_EQ(itemPresses, 0);
    EXPECT_EQ(itemMoves, 0);
    EXPECT_TRUE(flickY(300, {}, 10));
}

TEST_F(QuizPane, LettingPressesThroughLetsMovesAndReleasesThroughToo) {
    addList(2000);
    ScrollTouchBaseQcm scroller(list, 480, 0, std::nullopt, false, true);
    EXPECT_TRUE(flickY(400, ScrollFixture::steps(400, 300, 10), 300));
    EXPECT_EQ(itemPresses, 1);
    EXPECT_EQ(itemMoves, 10);
    // Each move counts once, so the latest step still throws the pane on.
    double atRelease = list->y();
    // If the last move were counted twice, its step would read 0 and the pane would stay at -100;
    // its 10 px carry the pane on to -300.
    host.advanceFrames(1);
    EXPECT_LT(list->y(), atRelease);
    settle();
    EXPECT_DOUBLE_EQ(list->y(), -300);
}

TEST_F(QuizPane, SwitchedOffItDropsTheDragAtOnce) {
    addList(2000);
    ScrollTouchBaseQcm scroller(list, 480);
    host.press(160, 400);
    host.advance(100);
    host.move(160, 350);
    // Unlike the vertical list scroller, this one lets go of a drag in progress: the next move
    // leaves the pane at -50, and the release reaches the items.
    scroller.setEnable(false);
    host.move(160, 300);
    host.release(160, 300);
    EXPECT_EQ(itemReleases, 1);
    settle();
    EXPECT_DOUBLE_EQ(list->y(), -50);

    // Still off after the pane leaves and comes back.
    host.stage().removeChild(list);
    host.stage().addChild(list);
    EXPECT_TRUE(scroller.core()->attached());
    flickY(300, {200}, 100);
    EXPECT_DOUBLE_EQ(list->y(), -50);

    scroller.setEnable(true);
    flickY(300, {290}, 100);
    EXPECT_DOUBLE_EQ(list->y(), -60);
}

TEST_F(QuizPane, SwitchingOnOffTheStageWaitsForTheAddition) {
    list = makeList(320, 2000);
    ScrollTouchBaseQcm scroller(list, 480);
    scroller.setEnable(false);
    scroller.setEnable(true);
    EXPECT_FALSE(scroller.core()->attached());
    host.stage().addChild(list);
    EXPECT_TRUE(scroller.core()->attached());
    flickY(300, {290}, 100);
    EXPECT_DOUBLE_EQ(list->y(), -10);
}

TEST_F(QuizPane, NoEffectPaneStaysInsideItsDragClamp) {
    addList(2000);
    ScrollTouchBaseQcm scroller(list, 1500, 0, std::nullopt, true, true);
    // The pane is put at its new base of 100 before the clamp is set. The first drag would reach
    // 300 and is held at 100; the second would reach 100 - 400 = -300, is held at -200 and stays
    // there, as glides are off.
    scroller.goUp(100, true, true);
    scroller.setYLimit(-200, 100);
    flickY(200, {300, 400}, 200);
    EXPECT_DOUBLE_EQ(list->y(), 100);
    flickY(400, {100, 0}, 200);
    settle();
    EXPECT_DOUBLE_EQ(list->y(), -200);
}

}  // namespace
}  // namespace tirvel::ui::testing
