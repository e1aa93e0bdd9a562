/*
 * Drives screen transitions on a simulated clock and checks where they put the screen, which
 * notices they send and at what millisecond. A test builds a transition around the fixture's
 * sprite, calls its open and close, then steps the host frame by frame. Listeners added at build
 * time log each notice with the host's time, so the order and the moment are compared together.
 * The application size and the back-move flag are static and shared by the tests, so they are set
 * again before each one. Expected positions are computed from the same easing function, with 100
 * ms to a frame at the fixture's rate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestRubs.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Easing.h"
#include "src/tirvel/display/rubTransition/RubTransitionDefault.h"
#include "src/tirvel/display/rubTransition/RubTransitionNull.h"
#include "src/tirvel/display/rubTransition/RubTransitionPanneaux.h"
#include "src/tirvel/display/rubTransition/RubTransitionSurRubBase.h"
#include "src/transition/RubTransitionSpecialIni.h"
#include "src/transition/transiAppBase.h"

namespace tirvel::testing {
namespace {

using namespace display::rubTransition;
namespace Easing = platform::Easing;
using Notice = std::pair<std::string, int64_t>;  // type, time in ms
using Notices = std::vector<Notice>;

const char* GONEXT = RubTransitionEvent::ON_GONEXTRQT;
const char* CLOSED = RubTransitionEvent::ON_CLOSEFINISHED;
const char* OPENED = RubTransitionEvent::ON_OPENFINISHED;

// One screen on a 320 x 480 stage at 10 frames a second, with an application width of 300 so
// that the slides by the application width and the fixed 320 px one can be told apart.
class Transitions : public ::testing::Test {
  protected:
    platform::testing::Headless host{320, 480, 10};
    std::shared_ptr<platform::Sprite> screen = std::make_shared<platform::Sprite>();
    std::unique_ptr<display::IRubTransition> transition;
    Notices notices;

    void SetUp() override {
        // The height differs from the stage's 480 as well, so a clip taken from the application
        // size cannot pass for one taken from the stage.
        appdata::AppData::appW = 300;
        appdata::AppData::appH = 500;
        // Static, and some tests end with it still true, so without this reset the next test would
        // slide the wrong way.
        AppManager::transiBack = false;
        host.stage().addChild(screen);
    }

  public:
    // Public because the lambdas in the parameter table call it from outside the class. The
    // listeners are added after construction, so a notice sent by a constructor would not be
    // logged. The result is cast back to T so that tests can reach members the interface may lack,
    // such as firtIni().
    template <class T>
    T& make() {
        transition = std::make_unique<T>(*screen);
        for (const char* type : {GONEXT, CLOSED, OPENED}) {
            transition->addEventListener(
                type, [this](platform::Event& e) { notices.emplace_back(e.type(), host.now()); });
        }
        return static_cast<T&>(*transition);
    }

  protected:
    // The screen's x (or y) after each of the next frames.
    std::vector<double> frames(int count, bool vertical = false) {
        std::vector<double> out;
        for (int i = 0; i < count; ++i) {
            host.advanceFrames(1);
            out.push_back(vertical ? screen->y() : screen->x());
        }
        return out;
    }
};

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    // A fatal failure here returns from this helper but not from the calling test; it keeps the
    // loop from reading past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "frame " << i + 1;
    }
}

struct SlideCase {
    const char* name;
    // Takes the fixture as an argument because the table is built before any fixture exists.
    std::function<display::IRubTransition&(Transitions&)> make;
    double distance;
};

class Slides : public Transitions, public ::testing::WithParamInterface<SlideCase> {
  protected:
    display::IRubTransition& build() { return GetParam().make(*this); }
};

// x after frame k of an opening from `from`, 4 frames long, and of a close to `to`, 3 frames long.
std::vector<double> opening(double from) {
    std::vector<double> out;
    for (int k = 1; k <= 4; ++k) {
        // The last step, k = 4, has progress 1, so the series ends at 0, the resting place.
        out.push_back(from * (1 - Easing::quadOut(k / 4.0)));
    }
    return out;
}
std::vector<double> closing(double to) {
    std::vector<double> out;
    for (int k = 1; k <= 3; ++k) {
        out.push_back(to * Easing::quadOut(k / 3.0));
    }
    return out;
}

TEST_P(Slides, ForwardOpensFromTheRightAndClosesToTheLeft) {
    const double d = GetParam().distance;
    auto& t = build();
    t.doOpen();
    // Checked before any frame has run: the open itself must move the screen to its starting
    // place, or it would show at 0 for a moment.
    EXPECT_EQ(screen->x(), d);
    expectNear(frames(4), opening(d));
    EXPECT_EQ(notices, (Notices{{OPENED, 400}}));

    notices.clear();
    t.doClose();
    EXPECT_EQ(notices, (Notices{{GONEXT, 400}}));  // go-next at the start of the slide
    // The clock stands at 400 ms when the close begins, and three frames bring it to 700, the time
    // of the close-finished notice.
    expectNear(frames(3), closing(-d));
    EXPECT_EQ(notices, (Notices{{GONEXT, 400}, {CLOSED, 700}}));
}

TEST_P(Slides, BackMoveSlidesTheOtherWayAndItsCloseClearsTheFlag) {
    const double d = GetParam().distance;
    auto& t = build();
    AppManager::transiBack = true;
    t.doOpen();
    expectNear(frames(4), opening(-d));
    t.doClose();
    // Sliding to +d shows that the flag was still set when the close began, so the opening must
    // not clear it.
    expectNear(frames(3), closing(d));
    EXPECT_FALSE(AppManager::transiBack);
}

TEST_P(Slides, CloseInTheFrameOfTheOpeningIsImmediate) {
    auto& t = build();
    AppManager::transiBack = true;
    // Half a frame, so that the notices carry 50 ms, the time of the call, and not a frame
    // boundary such as 0 or 100.
    host.advance(50);
    t.doOpen();
    t.doClose();
    // Close-finished first, then go-next, both at once; the flag is already clear for the next
    // screen, which therefore comes in from the right.
    EXPECT_EQ(notices, (Notices{{CLOSED, 50}, {GONEXT, 50}}));
    EXPECT_FALSE(AppManager::transiBack);
}

// Each row pairs a class with the distance it slides: 300 follows the application width, 320 does
// not. The lambdas spell out their reference return type because plain deduction would drop the
// reference and return a copy. The names become part of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Members, Slides,
                         ::testing::Values(SlideCase{"transiAppBase",
                                                     [](Transitions& f) -> display::IRubTransition& {
                                                         return f.make<transition::transiAppBase>();
                                                     },
                                                     300},
                                           SlideCase{"Default",
                                                     [](Transitions& f) -> display::IRubTransition& {
                                                         return f.make<RubTransitionDefault>();
                                                     },
                                                     320},
                                           SlideCase{"Panneaux",
                                                     [](Transitions& f) -> display::IRubTransition& {
                                                         return f.make<RubTransitionPanneaux>();
                                                     },
                                                     300}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Transitions, SlideKeepsItsTimingAtSixtyFramesASecond) {
    host.loop().setFrameRate(60);
    auto& t = make<transition::transiAppBase>();
    int64_t start = host.loop().frameCount();
    t.doOpen();
    host.advanceFrames(12);
    // Both numbers are in microseconds: 12 frames of 16667 are 200004 of 400000, just over half
    // way.
    double progress = 12 * 16667 / 400000.0;
    EXPECT_NEAR(screen->x(), 300 * (1 - Easing::quadOut(progress)), 1e-3);
    // After 23 frames 383341 microseconds have passed, short of 400000, so nothing may be reported
    // yet; the 24th frame reaches 400008 and ends the slide.
    host.advanceFrames(11);
    EXPECT_TRUE(notices.empty());
    host.advanceFrames(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(host.loop().frameCount() - start, 24);
    EXPECT_EQ(screen->x(), 0);
}

TEST_F(Transitions, NullReportsAtOnceAndNeverMoves) {
    auto& t = make<RubTransitionNull>();
    // An arbitrary place away from 0, so that a transition that reset the position would be
    // noticed.
    screen->setX(12);
    AppManager::transiBack = true;
    t.doOpen();
    EXPECT_EQ(notices, (Notices{{OPENED, 0}}));
    notices.clear();
    t.doClose();
    EXPECT_EQ(notices, (Notices{{GONEXT, 0}, {CLOSED, 0}}));
    host.advance(1000);
    EXPECT_EQ(screen->x(), 12);
    EXPECT_TRUE(AppManager::transiBack);
}

TEST_F(Transitions, SpecialIniOpensInPlaceAndAlwaysLeavesLeftwards) {
    auto& t = make<transition::RubTransitionSpecialIni>();
    AppManager::transiBack = true;
    t.doOpen();
    EXPECT_FALSE(AppManager::transiBack);  // cleared by its open
    // The screen stands still, yet the opening takes time: its notice comes after 300 ms, not at
    // once.
    expectNear(frames(3), {0, 0, 0});
    EXPECT_EQ(notices, (Notices{{OPENED, 300}}));

    notices.clear();
    // Set again to show that the close ignores it: the slide still goes to -300.
    AppManager::transiBack = true;
    t.doClose();
    EXPECT_EQ(notices, (Notices{{GONEXT, 300}}));
    expectNear(frames(3), closing(-300));
    EXPECT_EQ(notices, (Notices{{GONEXT, 300}, {CLOSED, 600}}));
    EXPECT_TRUE(AppManager::transiBack);  // not cleared by its close

    // Opened again, it comes back from where the close left it.
    t.doOpen();
    expectNear(frames(1), {-300 * (1 - Easing::quadOut(1 / 3.0))});
}

TEST_F(Transitions, SpecialIniClosesWithAnimationEvenBeforeAnyFrame) {
    auto& t = make<transition::RubTransitionSpecialIni>();
    t.doOpen();
    t.doClose();
    // No opened notice appears here or later: closing drops the unfinished opening, but unlike the
    // other slides it still takes its 300 ms.
    EXPECT_EQ(notices, (Notices{{GONEXT, 0}}));
    host.advance(300);
    EXPECT_EQ(notices, (Notices{{GONEXT, 0}, {CLOSED, 300}}));
    EXPECT_EQ(screen->x(), -300);
}

std::vector<double> rising(int frames, double from = 0) {
    std::vector<double> out;
    for (int k = 1; k <= frames; ++k) {
        // The divisor stays 3 whatever number of frames is asked for, so rising(1) is the first
        // step of a full rise and not a rise done in one frame.
        out.push_back(480 * (1 - Easing::quadOut(from + k / 3.0)));
    }
    return out;
}

TEST_F(Transitions, OverLayerRisesAndRunsBackDown) {
    auto& t = make<RubTransitionSurRubBase>();
    // Building the transition already parks the screen just below the 480 px stage, before any
    // open.
    EXPECT_EQ(screen->y(), 480);
    t.doOpen();
    expectNear(frames(3, true), rising(3));
    EXPECT_EQ(notices, (Notices{{OPENED, 300}}));

    notices.clear();
    t.doClose();
    EXPECT_TRUE(notices.empty());
    std::vector<double> down;
    for (int k = 1; k <= 3; ++k) {
        // The close replays the rise backwards: progress goes 2/3, 1/3, 0, so the screen starts
        // slowly and ends at 480. Easing out afresh towards 480 would give other values in
        // between.
        down.push_back(480 * (1 - Easing::quadOut(1 - k / 3.0)));
    }
    expectNear(frames(3, true), down);
    // Here go-next waits for the end of the movement, together with close-finished, where the
    // sliding screens send it at the start.
    EXPECT_EQ(notices, (Notices{{GONEXT, 600}, {CLOSED, 600}}));
    EXPECT_FALSE(t.firtIni());

    // It rises again from the bottom.
    notices.clear();
    t.doOpen();
    expectNear(frames(3, true), rising(3));
}

TEST_F(Transitions, OverLayerClosedBeforeItWasEverShownReportsAtOnce) {
    auto& t = make<RubTransitionSurRubBase>();
    t.doClose();
    EXPECT_EQ(notices, (Notices{{GONEXT, 0}, {CLOSED, 0}}));
    // Longer than a whole rise, so a tween left running would have moved the screen by now.
    host.advance(500);
    EXPECT_EQ(screen->y(), 480);
}

TEST_F(Transitions, OverLayerClosedInTheFrameItWasShownStaysDown) {
    auto& t = make<RubTransitionSurRubBase>();
    host.advance(50);
    t.doOpen();
    t.doClose();
    // No opened notice is among them, although the open was called first.
    EXPECT_EQ(notices, (Notices{{GONEXT, 50}, {CLOSED, 50}}));
    host.advance(500);
    EXPECT_EQ(screen->y(), 480);
    EXPECT_FALSE(t.firtIni());
}

TEST_F(Transitions, OverLayerClosedWhileRisingRunsBackFromWhereItIs) {
    auto& t = make<RubTransitionSurRubBase>();
    t.doOpen();
    expectNear(frames(1, true), rising(1));  // a third of the way, after one frame
    EXPECT_TRUE(t.firtIni());
    t.doClose();
    EXPECT_TRUE(notices.empty());
    // A third of the way back takes one frame.
    expectNear(frames(1, true), {480});
    // The rise was cut off at 100 ms, so its opened notice never comes; the way back takes the 100
    // ms already spent, not a full 300.
    EXPECT_EQ(notices, (Notices{{GONEXT, 200}, {CLOSED, 200}}));
}

TEST_F(Transitions, SignScreensAreClippedToTheStageWhileTheySlide) {
    auto& t = make<RubTransitionPanneaux>();
    const platform::Rectangle stage{0, 0, 320, 480};
    t.doOpen();
    EXPECT_EQ(screen->scrollRect(), stage);
    // The whole opening; the clip must go when the slide ends, not at the next close.
    host.advance(400);
    EXPECT_EQ(screen->scrollRect(), std::nullopt);
    t.doClose();
    EXPECT_EQ(screen->scrollRect(), stage);
    host.advance(300);
    EXPECT_EQ(screen->scrollRect(), std::nullopt);
    // An immediate close sets no clip.
    t.doOpen();
    t.doClose();
    EXPECT_EQ(screen->scrollRect(), std::nullopt);
}

TEST_F(Transitions, SignScreenOffTheStageIsClippedToTheApplicationSize) {
    // Taken off before the open, so the transition finds no stage to measure and falls back on 300
    // x 500.
    host.stage().removeChild(screen.get());
    auto& t = make<RubTransitionPanneaux>();
    t.doOpen();
    EXPECT_EQ(screen->scrollRect(), (platform::Rectangle{0, 0, 300, 500}));
    host.advance(400);
    EXPECT_EQ(notices, (Notices{{OPENED, 400}}));
    EXPECT_EQ(screen->scrollRect(), std::nullopt);
}

TEST_F(Transitions, ScreenFreedWhileSlidingSilencesItsTransition) {
    // The tween holds the screen until it ends, then lets go of it before its end callback: the
    // transition, freed with the screen, must not run.
    auto owner = std::make_shared<platform::Sprite>();
    // Watches the sprite without keeping it alive.
    std::weak_ptr<platform::Sprite> alive = owner;
    {
        auto t = std::make_unique<transition::transiAppBase>(*owner);
        t->doOpen();
        // The screen would own its transition; here the lambda does.
        owner->addEventListener(
            "never", [keep = std::shared_ptr<display::IRubTransition>(std::move(t))](platform::Event&) {});
    }
    // Drops the last reference held by the test. The sprite's listener owns the transition, so the
    // two are freed together once the tween lets go.
    owner.reset();
    EXPECT_FALSE(alive.expired());  // held by its tween
    // Well past the 400 ms of the opening, so the tween has ended and released the sprite.
    host.advance(1000);
    EXPECT_TRUE(alive.expired());
}

}  // namespace
}  // namespace tirvel::testing
