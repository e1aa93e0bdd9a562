/*
 * Plays scripted finger gestures and frame ticks to the vertical touch scroller and checks where
 * the list comes to rest. Tests put a list on the stage, wrap it in a ScrollTouchBase and send the
 * gesture through the fixture's flickY or the host's press, move and release. The outcome of a
 * release is read straight afterwards, because a glide moves the list only as frames advance;
 * settle then lets it run out. Latency is a static of the scroller class, so a test that depends
 * on it sets it before the gesture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScrollFixture.h"
#include "platform/testing/EventRecorder.h"
#include "src/tirvel/ui/ScrollTouchCore.h"

namespace tirvel::ui::testing {
namespace {

using platform::Event;

// One gesture on a list in a 480 px viewport with its base at 0, and what must come of it.
struct ReleaseCase {
    std::string name;
    // Longest press, in milliseconds, whose release still counts as a tap however far the finger
    // went: at 600 a 100 px flick of exactly 600 ms passes and one of 700 does not. At 0 the
    // distance alone decides in these cases.
    int latency;
    double listHeight;
    double startY;
    bool noEffect;
    double fromY;
    // Finger positions after the press. A repeated last position means the finger was held still,
    // so the latest step is 0 and nothing is thrown. Empty means a press and release without a
    // move.
    std::vector<double> ys;
    int64_t ms;
    bool glides;
    // Whether the release gets through as a tap: either the press was short enough for the
    // latency, or the finger ended within 20 px of where it started. One of the two is enough.
    bool tap;
    double finalY;
};

// googletest puts this into the test name, so a case name has to be unique in its suite and free
// of spaces and dashes.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class Release : public ScrollFixture, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Release, DragOrTapThenGlideOrRest) {
    const ReleaseCase& c = GetParam();
    ScrollTouchBase::latency = c.latency;
    addList(c.listHeight);
    list->setY(c.startY);
    ScrollTouchBase scroller(list, 480, 0, std::nullopt, c.noEffect);

    bool tap = flickY(c.fromY, c.ys, c.ms);
    // Read between the release and the first frame; later the part covered by a glide could not be
    // told from the drag.
    double atRelease = list->y();
    host.advanceFrames(1);
    bool glided = list->y() != atRelease;
    settle();

    EXPECT_EQ(tap, c.tap);
    EXPECT_EQ(glided, c.glides);
    EXPECT_DOUBLE_EQ(list->y(), c.finalY);
}

const std::vector<double> up100 = ScrollFixture::steps(400, 300, 10);

// The end bound is viewport minus list height, 480 - 2000 = -1520, and a throw aims 20 times the
// latest step further. So up100 releases the list at -100 and aims at -300, while from -1500 it
// would aim at -1800 and is held at -1520. A 300 px list fits the viewport, so both its drags end
// at the base. A latest step of 1 px throws nothing; 2 px adds 40.
INSTANTIATE_TEST_SUITE_P(
    ScrollTouchBase, Release,
    ::testing::Values(
        // A flick of 100 px whose latest step is 10 px throws 200 px further.
        ReleaseCase{"FlickWithinLatencyGlidesAndIsATap", 600, 2000, 0, false, 400, up100, 300, true, true,
                    -300},
        ReleaseCase{"FlickBeyondLatencyGlidesAndIsWithheld", 600, 2000, 0, false, 400, up100, 700, true,
                    false, -300},
        ReleaseCase{"FlickOfExactlyTheLatencyIsATap", 600, 2000, 0, false, 400, up100, 600, true, true, -300},
        ReleaseCase{
            "DragOfExactly20PxIsATap", 0, 2000, 0, false, 400, {390, 380, 380}, 300, false, true, -20},
        ReleaseCase{"DragOf21PxIsWithheld", 0, 2000, 0, false, 400, {390, 379, 379}, 300, false, false, -21},
        ReleaseCase{"LongDragBackWithin20PxIsATap",
                    0,
                    2000,
                    0,
                    false,
                    400,
                    {300, 200, 300, 390, 390},
                    1000,
                    false,
                    true,
                    -10},
        ReleaseCase{"ShortListDraggedDownGoesBackToBase", 0, 300, 0, false, 200,
                    ScrollFixture::steps(200, 250, 5), 200, true, false, 0},
        ReleaseCase{"ShortListDraggedUpGoesBackToBase", 0, 300, 0, false, 300,
                    ScrollFixture::steps(300, 250, 5), 200, true, false, 0},
        ReleaseCase{
            "PulledPastBaseAndHeldGoesBack", 0, 2000, 0, false, 100, {150, 200, 200}, 900, true, false, 0},
        ReleaseCase{"PulledPastTheEndGoesBackToTheEnd", 0, 2000, -1500, false, 400, up100, 300, true, false,
                    -1520},
        ReleaseCase{"LatestStepOf1PxRestsWhereLeft",
                    0,
                    2000,
                    0,
                    false,
                    400,
                    {380, 360, 351, 350},
                    400,
                    false,
                    false,
                    -50},
        ReleaseCase{
            "LatestStepOf2PxThrows40", 0, 2000, 0, false, 400, {380, 360, 352, 350}, 400, true, false, -90},
        ReleaseCase{
            "NoEffectRestsOutsideItsBounds", 0, 2000, 0, true, 100, {150, 200, 200}, 900, false, false, 100},
        ReleaseCase{
            "TapOutsideBoundsLeavesTheListThere", 0, 2000, 100, false, 200, {}, 1000, false, true, 100}),
    caseName<ReleaseCase>);

// The share of the remaining way that the first glide frame covers depends on the latest step.
struct DivisorCase {
    std::string name;
    // Needs two positions or more, since the test takes the latest step from the last two.
    std::vector<double> ys;
    // Matches 5 minus a tenth of the latest step, but not less than 2: 5 px gives 4.5, 30 px gives
    // 2, and 60 px would give -1 and is raised to 2.
    double divisor;
};

class GlideDivisor : public ScrollFixture, public ::testing::WithParamInterface<DivisorCase> {};

TEST_P(GlideDivisor, FirstFrameCoversAShareOfTheWay) {
    addList(4000);
    list->setY(-1000);
    ScrollTouchBase scroller(list, 480);
    const std::vector<double>& ys = GetParam().ys;
    flickY(200, ys, 300);
    ASSERT_TRUE(scroller.core()->gliding());
    double atRelease = list->y();
    double target = atRelease + (ys[ys.size() - 1] - ys[ys.size() - 2]) * 20;  // well inside the bounds
    host.advanceFrames(1);
    // With the 10 px step the list is released at -1030, aims at -1230 and covers 200 / 4 = 50 px
    // in this frame.
    EXPECT_NEAR(list->y() - atRelease, (target - atRelease) / GetParam().divisor, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(ScrollTouchBase, GlideDivisor,
                         ::testing::Values(DivisorCase{"Step10GivesDivisor4", {190, 180, 170}, 4},
                                           DivisorCase{"Step30GivesDivisor2", {170, 140, 110}, 2},
                                           DivisorCase{"Step60IsRaisedTo2", {140, 80, 20}, 2},
                                           DivisorCase{"Step5GivesDivisor4AndAHalf", {195, 190, 185}, 4.5}),
                         caseName<DivisorCase>);

// Holding the finger makes the latest step 0, which gives the largest divisor, 5. Released 100 px
// past the base, the list loses 20 px in the first frame and stands at 80.
TEST_F(ScrollFixture, AHeldPullPastTheBaseGlidesBackByAFifth) {
    addList(2000);
    ScrollTouchBase scroller(list, 480);
    flickY(100, {150, 200, 200}, 900);
    host.advanceFrames(1);
    EXPECT_DOUBLE_EQ(list->y(), 100 - 100.0 / 5);
}

TEST_F(ScrollFixture, AnotherFrameListenerOnTheListDoesNotStopTheGlide) {
    addList(2000);
    int frames = 0;
    // This listener is there before the scroller and stays after the glide, so the glide must not
    // depend on being the list's one frame listener.
    list->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    ScrollTouchBase scroller(list, 480);
    flickY(400, up100, 300);
    settle();
    EXPECT_DOUBLE_EQ(list->y(), -300);
    EXPECT_GT(frames, 0);
}

struct SnapCase {
    std::string name;
    double dest;
    double finalY;
};

class GlideEnd : public ScrollFixture, public ::testing::WithParamInterface<SnapCase> {};

// The result is that of floor(x + 0.5): -10.5 gives -10, where rounding away from zero would give
// -11, and -3.2 gives floor(-2.7) = -3. The target 7.5 lies past the base, and goUp still goes
// there.
TEST_P(GlideEnd, EndsOnAWholePixelRoundingHalvesUp) {
    addList(2000);
    ScrollTouchBase scroller(list, 480);
    scroller.goUp(GetParam().dest);
    settle();
    EXPECT_FALSE(scroller.core()->gliding());
    EXPECT_DOUBLE_EQ(list->y(), GetParam().finalY);
}

INSTANTIATE_TEST_SUITE_P(ScrollTouchBase, GlideEnd,
                         ::testing::Values(SnapCase{"MinusTenAndAHalf", -10.5, -10},
                                           SnapCase{"SevenAndAHalf", 7.5, 8},
                                           SnapCase{"MinusThreePointTwo", -3.2, -3}),
                         caseName<SnapCase>);

TEST_F(ScrollFixture, GoUpWithoutArgumentsGlidesHomeHalvingTheWay) {
    addList(2000);
    list->setY(-300);
    ScrollTouchBase scroller(list, 480, 0, std::nullopt, true);  // no glide at releases, still at goUp
    platform::testing::EventRecorder changes;
    changes.watch(scroller, ScrollTouchBase::ON_CHANGE);

    scroller.goUp();
    host.advanceFrames(1);
    EXPECT_DOUBLE_EQ(list->y(), -150);
    EXPECT_EQ(scroller.currentPos(), -150);
    host.advanceFrames(1);
    EXPECT_DOUBLE_EQ(list->y(), -75);
    settle();
    EXPECT_DOUBLE_EQ(list->y(), 0);
    // Ten halvings bring 300 px down to 300 / 1024 = 0.29 px, each with its announcement; the
    // eleventh frame snaps to 0.
    EXPECT_EQ(changes.count(ScrollTouchBase::ON_CHANGE), 10);  // the snapping frame announces nothing
}

TEST_F(ScrollFixture, GoUpAtOnceToANewBase) {
    addList(2000);
    list->setY(-300);
    ScrollTouchBase scroller(list, 480);
    platform::testing::EventRecorder changes;
    changes.watch(scroller, ScrollTouchBase::ON_CHANGE);

    // The second argument makes -40 the base too, and the third moves the list at once instead of
    // by frames. Such a jump announces nothing and leaves currentPos empty, as no drag or glide
    // has set it yet.
    scroller.goUp(-40, true, true);
    EXPECT_DOUBLE_EQ(list->y(), -40);
    EXPECT_FALSE(scroller.currentPos().has_value());
    EXPECT_EQ(changes.count(ScrollTouchBase::ON_CHANGE), 0);

    // The new base is where a pull past it comes back to.
    flickY(100, {150, 200, 200}, 900);
    settle();
    EXPECT_DOUBLE_EQ(list->y(), -40);
}

TEST_F(ScrollFixture, GoUpAtOnceDuringAGlideEndsItThereNextFrame) {
    addList(2000);
    ScrollTouchBase scroller(list, 480);
    scroller.goUp(-300);
    host.advanceFrames(2);
    // The jump also replaces the target of the running glide. Nothing is left to cover, so the
    // next frame just rounds -20.5 to -20 and ends; with the old target the list would go on
    // toward -300.
    scroller.goUp(-20.5, false, true);
    EXPECT_DOUBLE_EQ(list->y(), -20.5);
    host.advanceFrames(1);
    EXPECT_DOUBLE_EQ(list->y(), -20);
    EXPECT_FALSE(scroller.core()->gliding());
}

TEST_F(ScrollFixture, GoUpRedirectsARunningGlide) {
    addList(2000);
    list->setY(-300);
    ScrollTouchBase scroller(list, 480);
    flickY(400, up100, 300);  // glides toward -600 by quarters
    host.advanceFrames(1);
    double y = list->y();
    scroller.goUp(-100);
    host.advanceFrames(1);
    // The flick's first frame went a quarter of the way from -400 to -600, to -450. The redirected
    // glide uses goUp's divisor of 2, so this frame covers half of 350 px and reaches -275.
    EXPECT_DOUBLE_EQ(list->y(), y + (-100 - y) / 2);
    settle();
    EXPECT_DOUBLE_EQ(list->y(), -100);
}

// goUp may be called while the finger is down. The release then finds a glide under way and starts
// no throw, so the caller's target wins over the speed of the finger.
TEST_F(ScrollFixture, AGlideRunningAtTheReleaseKeepsItsTarget) {
    addList(2000);
    ScrollTouchBase scroller(list, 480);
    host.press(160, 400);
    host.advance(100);
    host.move(160, 390);
    scroller.goUp(-100);  // a glide starts under the finger
    host.advance(100);
    host.move(160, 380);
    host.release(160, 380);  // a throw of 200 px up would aim at -220
    settle();
    EXPECT_DOUBLE_EQ(list->y(), -100);
}

struct ClampCase {
    std::string name;
    // Lowest and highest y that a drag may give the list. -1 means no bound on that side, so it
    // cannot serve as a bound itself, while -2 can.
    double ymin, ymax;
    std::vector<double> ys;
    double finalY;
};

class DragClamp : public ScrollFixture, public ::testing::WithParamInterface<ClampCase> {};

// The upper bound has the last word: with 50 and 10 a list dragged to -110 is raised to 50 and
// then cut to 10. In the LowerBound case the finger travels 150 px up, which would give -250 and
// is held at -200. Release glides are off, so what is read is the drag's own result.
TEST_P(DragClamp, HoldsTheListDuringTheDrag) {
    addList(2000);
    list->setY(-100);
    ScrollTouchBase scroller(list, 480, 0, std::nullopt, true);
    scroller.setYLimit(GetParam().ymin, GetParam().ymax);
    flickY(200, GetParam().ys, 300);
    EXPECT_DOUBLE_EQ(list->y(), GetParam().finalY);
}

INSTANTIATE_TEST_SUITE_P(ScrollTouchBase, DragClamp,
                         ::testing::Values(ClampCase{"NoBounds", -1, -1, {300, 400}, 100},
                                           ClampCase{"UpperBound", -200, -50, {300, 400}, -50},
                                           ClampCase{"LowerBound", -200, -50, {100, 50}, -200},
                                           ClampCase{"MinusOneIsNoLowerBound", -1, 0, {0, -300}, -600},
                                           ClampCase{"OtherNegativesAreBounds", -2, 0, {0, -300}, -2},
                                           ClampCase{"CrossedBoundsPinAtTheUpperOne", 50, 10, {150, 190}, 10},
                                           ClampCase{
                                               "CrossedBoundsPinAtTheUpperOneGoingDown", 50, 10, {250}, 10}),
                         caseName<ClampCase>);

TEST_F(ScrollFixture, APressDuringAGlideStopsTheListWhereItIs) {
    addList(2000);
    ScrollTouchBase scroller(list, 480);
    flickY(100, {150, 200, 200}, 900);  // pulled past the base: gliding back
    host.advanceFrames(2);
    double y = list->y();
    ASSERT_GT(y, 0);

    EXPECT_TRUE(flickY(300, {}, 50));  // press and release without a move: a tap
    settle();
    EXPECT_DOUBLE_EQ(list->y(), y);  // stays, even outside its bounds
}

TEST_F(ScrollFixture, RemovalDuringADragEndsTheGestureAndTapsWorkAfterReturn) {
    addList(2000);
    ScrollTouchBase scroller(list, 480);
    host.press(160, 400);
    host.advance(100);
    host.move(160, 350);
    ASSERT_DOUBLE_EQ(list->y(), -50);

    // Leaving the stage detaches the core and ends the gesture, so the move and release that
    // follow leave the list at -50. Adding the list again attaches the same core.
    host.stage().removeChild(list);
    host.move(160, 300);
    host.release(160, 300);
    EXPECT_DOUBLE_EQ(list->y(), -50);
    EXPECT_FALSE(scroller.core()->attached());

    host.stage().addChild(list);
    EXPECT_TRUE(scroller.core()->attached());
    host.advance(2000);
    EXPECT_TRUE(flickY(200, {}, 10));
    settle();
    EXPECT_DOUBLE_EQ(list->y(), -50);
}

TEST_F(ScrollFixture, SwitchedOffItFinishesTheDragButTakesNoNewPress) {
    addList(2000);
    ScrollTouchBase scroller(list, 480);
    host.press(160, 400);
    host.advance(100);
    host.move(160, 380);
    // Switching off in mid-drag does not cut the gesture: the list follows on to -50, the release
    // is still withheld from the items, and the latest step of 30 px still throws the list.
    scroller.setEnable(false);
    host.advance(100);
    host.move(160, 350);
    EXPECT_DOUBLE_EQ(list->y(), -50);
    host.release(160, 350);
    EXPECT_EQ(itemReleases, 0);
    settle();
    double y = list->y();
    EXPECT_LT(y, -50);  // glided on

    int presses = itemPresses;
    flickY(300, {200, 100}, 300);
    EXPECT_DOUBLE_EQ(list->y(), y);
    EXPECT_EQ(itemPresses, presses + 1);
    EXPECT_EQ(itemReleases, 1);

    scroller.setEnable(true);
    flickY(300, {290}, 100);
    // Read before any frame runs, so the throw that this 10 px step starts does not show yet.
    EXPECT_DOUBLE_EQ(list->y(), y - 10);
}

TEST_F(ScrollFixture, PressesStopAtTheStageUnlessLetThrough) {
    addList(2000);
    ScrollTouchBase stops(list, 480);
    flickY(300, {290, 280}, 100);
    EXPECT_EQ(itemPresses, 0);
    EXPECT_EQ(itemMoves, 0);

    auto other = makeList(320, 2000);
    list->addChild(other);  // items inside the first list, under a second scroller
    ScrollTouchBase passes(other, 480, 0, std::nullopt, false, true);
    // The inner list lies inside the outer one, whose scroller stops presses. It is switched off
    // so that the counts show what the inner scroller lets through.
    stops.setEnable(false);
    itemPresses = itemMoves = 0;
    flickY(300, {290, 280}, 100);
    EXPECT_EQ(itemPresses, 2);  // both lists' items heard it
    EXPECT_EQ(itemMoves, 0);    // moves never go on
    EXPECT_DOUBLE_EQ(other->y(), -20);
}

TEST_F(ScrollFixture, PressZoneBoundsAreIncludedAndBlankBoundsAreTheStageEdges) {
    struct ZoneCase {
        std::optional<LimitMouseDown> zone;
        double x, y;
        bool taken;
    };
    // The values are xmin, xmax, ymin and ymax, so this box takes x from 0 to 100 and y from 50 to
    // 200. A blank bound becomes an edge of the stage, which is 320 by 480 here.
    const LimitMouseDown box{0.0, 100.0, 50.0, 200.0};
    const std::vector<ZoneCase> cases = {
        {box, 100, 200, true},
        {box, 0, 50, true},
        {box, 101, 100, false},
        {box, 50, 49, false},
        {box, 50, 201, false},
        {std::nullopt, 320, 480, true},
        {LimitMouseDown{std::nullopt, 200.0, std::nullopt, std::nullopt}, 0, 479, true},
        {LimitMouseDown{std::nullopt, 200.0, std::nullopt, std::nullopt}, 201, 10, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        auto content = makeList(320, 2000);
        host.stage().addChild(content);
        ScrollTouchBase scroller(content, 480, 0, cases[i].zone, true);
        double y = cases[i].y;
        host.press(cases[i].x, y);
        host.move(cases[i].x, y - 10);
        host.release(cases[i].x, y - 10);
        EXPECT_EQ(content->y() == -10, cases[i].taken);
        host.stage().removeChild(content);
    }
}

TEST_F(ScrollFixture, BlankBoundsAreFilledWhenTheListReachesTheStage) {
    auto content = makeList(320, 2000);
    ScrollTouchBase scroller(content, 480, 0, LimitMouseDown{10.0, std::nullopt, std::nullopt, 300.0});
    // The stage size is not known until the list is on the stage, so a blank bound stays empty up
    // to then. The bounds that were given, 10 and 300, are kept.
    EXPECT_FALSE(scroller.core()->limitMouse().xmax.has_value());
    host.stage().addChild(content);
    const LimitMouseDown& zone = scroller.core()->limitMouse();
    EXPECT_EQ(zone.xmin, 10);
    EXPECT_EQ(zone.xmax, 320);
    EXPECT_EQ(zone.ymin, 0);
    EXPECT_EQ(zone.ymax, 300);
}

TEST_F(ScrollFixture, EveryMoveAnnouncesAChangeAndAsksForARedraw) {
    addList(2000);
    int renders = 0;
    host.platform().setRenderHook([&] { ++renders; });
    ScrollTouchBase scroller(list, 480);
    platform::testing::EventRecorder changes;
    changes.watch(scroller, ScrollTouchBase::ON_CHANGE);
    host.press(160, 400);
    int before = renders;
    host.move(160, 390);
    host.move(160, 370);
    EXPECT_EQ(renders - before, 2);
    EXPECT_EQ(changes.count(ScrollTouchBase::ON_CHANGE), 2);
    EXPECT_EQ(scroller.currentPos(), -30);
    host.release(160, 370);
}

TEST_F(ScrollFixture, AScrollerNobodyKeepsLivesAsLongAsItsList) {
    addList(2000);
    // The weak pointer watches the core without owning it. The core outlives the scroller because
    // the list keeps it alive, and it has to go with the last reference to the list, so it must
    // not own the list in turn.
    std::weak_ptr<ScrollTouchCore> core;
    {
        ScrollTouchBase scroller(list, 480);
        core = scroller.core();
    }
    flickY(400, {390, 380}, 100);
    EXPECT_DOUBLE_EQ(list->y(), -20);
    settle();
    EXPECT_FALSE(core.expired());

    host.stage().removeChild(list);
    list.reset();
    EXPECT_TRUE(core.expired());
}

TEST_F(ScrollFixture, ADroppedScrollerStopsAnnouncing) {
    addList(2000);
    int changes = 0;
    {
        ScrollTouchBase scroller(list, 480);
        // This listener belongs to the scroller and goes with it, while the core still drags the
        // list and throws it on.
        scroller.addEventListener(ScrollTouchBase::ON_CHANGE, [&](Event&) { ++changes; });
    }
    flickY(400, {390, 380}, 100);
    settle();
    EXPECT_EQ(changes, 0);
    EXPECT_LT(list->y(), -20);
}

// On iOS phone and tablet both get 50 ms; elsewhere a phone gets 600 and a tablet 400. One call
// sets the vertical and the horizontal class.
TEST(ScrollLatency, SetByDeviceFamily) {
    struct Case {
        bool ios, tablet;
        int latency;
    };
    for (Case c :
         {Case{true, false, 50}, Case{true, true, 50}, Case{false, false, 600}, Case{false, true, 400}}) {
        ScrollTouchBase::setLatencyForDevice(c.ios, c.tablet);
        EXPECT_EQ(ScrollTouchBase::latency, c.latency);
        EXPECT_EQ(ScrollTouchBaseX::latency, c.latency);
    }
    // Both statics outlive the test, so they are set to 0 to keep the last case's 400 from
    // reaching tests that run later.
    ScrollTouchBase::latency = 0;
    ScrollTouchBaseX::latency = 0;
}

}  // namespace
}  // namespace tirvel::ui::testing
