/*
 * Runs tweens on a headless host and checks the target's values, the callbacks that fire and how
 * long the target is kept alive. Time passes only through host.advance and host.advanceFrames, so
 * each value can be worked out from the fraction of the duration that has passed. All tweens live
 * in the shared TweenEngine, which is how a later tween finds and displaces an earlier one on the
 * same property. Most tests write their end callbacks into one log and compare it whole, which
 * also shows callbacks that should not have run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/testing/Headless.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

using testing::Headless;

class Tweens : public ::testing::Test {
  protected:
    Headless host{200, 200, 10};  // 100 ms frames keep the arithmetic plain
    SpritePtr screen = std::make_shared<Sprite>();
    std::vector<std::string> log;

    // Options whose end callbacks write to the log: "complete" at the end, "reverseComplete" on
    // arriving back at the start. A tween that is stopped or displaced writes neither. The
    // duration is stored too, because the list form of Tween::to receives no separate one.
    TweenOptions logged(double seconds) {
        TweenOptions o;
        o.duration = seconds;
        o.onComplete = [this] { log.push_back("complete"); };
        o.onReverseComplete = [this] { log.push_back("reverseComplete"); };
        return o;
    }
};

TEST_F(Tweens, MovesOnTheNextTickWithQuadraticEaseOutByDefault) {
    screen->setX(320);
    auto t = Tween::to(screen, "x", 0, 0.4, logged(0.4));
    EXPECT_EQ(screen->x(), 320);  // nothing before the next tick
    host.advance(100);
    // One tick is a quarter of the 400 ms. Quadratic ease-out gives 1 - 0.75 * 0.75 = 0.4375
    // there, so x is 180 and not the 240 of a linear run.
    EXPECT_NEAR(screen->x(), 320 * (1 - Easing::quadOut(0.25)), 1e-9);
    host.advance(300);
    EXPECT_EQ(screen->x(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(Tweens, PausedThenPlayedThenReversedBackToTheStartWithANotice) {
    screen->setY(480);
    TweenOptions o = logged(0.3);
    o.paused = true;
    auto t = Tween::to(screen, "y", 0, 0.3, o);
    // Five ticks pass while paused; they must not count towards the 300 ms that start with play().
    host.advance(500);
    EXPECT_EQ(screen->y(), 480);
    t->play();
    host.advance(300);
    EXPECT_EQ(screen->y(), 0);
    t->reverse();
    host.advance(300);
    EXPECT_EQ(screen->y(), 480);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "reverseComplete"}));
}

TEST_F(Tweens, StopIsImmediateWithoutRenderOrCallback) {
    int updates = 0;
    TweenOptions o = logged(1);
    o.onUpdate = [&] { ++updates; };
    auto t = Tween::to(screen, "x", 100, 1, o);
    host.advance(200);
    double where = screen->x();
    int before = updates;
    t->stop();
    host.advance(2000);
    // The comparison is exact because stop() leaves x where the last tick put it and does not move
    // it to either end.
    EXPECT_EQ(screen->x(), where);
    EXPECT_EQ(updates, before);
    EXPECT_TRUE(log.empty());
}

TEST_F(Tweens, ANewTweenOnAPropertyTakesItOverAndTheOldOneEndsSilently) {
    auto closing = Tween::to(screen, "x", -320, 0.3, logged(0.3));
    // One tick lets the first tween get under way, so the second takes over a value in motion.
    host.advance(100);
    auto opening = Tween::to(screen, "x", 0, 0.4, logged(0.4));
    host.advance(1000);
    EXPECT_FALSE(closing->isPlaying());
    EXPECT_EQ(screen->x(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));  // only the opening one
}

TEST_F(Tweens, TakingOverOnePropertyLeavesTheOthersRunning) {
    auto both = Tween::to(screen, {{"x", 100}, {"alpha", 0}}, logged(0.5));
    // The second tween carries no callbacks, so the one "complete" in the log can come only from
    // the first, which still ends normally on alpha after losing x.
    Tween::to(screen, "x", 50, 0.2);
    host.advance(1000);
    EXPECT_EQ(screen->x(), 50);
    EXPECT_EQ(screen->alpha(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST_F(Tweens, FinishJumpsToTheEndAndRunsTheEndCallback) {
    Tween::to(screen, "x", 100, 5, logged(5));
    Tween::to(screen, "y", 40, 5, logged(5));
    // No time is advanced in this test: the end values, both callbacks and the empty engine all
    // have to result from this call.
    TweenEngine::instance().finishAllOf(screen.get());
    EXPECT_EQ(screen->x(), 100);
    EXPECT_EQ(screen->y(), 40);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(TweenEngine::instance().activeCount(), 0u);
}

// With useSeconds off, delay and duration count frames. Two frames of delay leave x at 0, the
// third frame is the first of four steps of 10, and three more bring it to 40.
TEST_F(Tweens, CountedInFramesAndDelayed) {
    TweenOptions o = logged(4);
    o.useSeconds = false;
    o.delay = 2;
    o.easing = Easing::linear;
    auto t = Tween::to(screen, "x", 40, 4, o);
    host.advanceFrames(2);
    EXPECT_FALSE(t->hasBegun());
    EXPECT_EQ(screen->x(), 0);
    host.advanceFrames(1);
    EXPECT_TRUE(t->hasBegun());
    EXPECT_EQ(screen->x(), 10);
    host.advanceFrames(3);
    EXPECT_EQ(screen->x(), 40);
}

TEST_F(Tweens, RestartAfterChangingDurationRunsFromTheBeginValues) {
    TweenOptions o = logged(1);
    o.easing = Easing::linear;
    auto t = Tween::to(screen, "x", 100, 1, o);
    host.advance(1000);
    // A new duration alone does not replay anything; restart() then puts x back to 0 at once,
    // before any tick. After 200 of the new 500 ms, x is 40.
    t->setDuration(0.5);
    t->restart();
    EXPECT_EQ(screen->x(), 0);
    host.advance(200);
    EXPECT_NEAR(screen->x(), 40, 1e-9);
    host.advance(300);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "complete"}));
}

TEST_F(Tweens, ATweenKeepsItsTargetAliveUntilItEnds) {
    std::weak_ptr<Sprite> weak = screen;
    Tween::to(screen, "x", 10, 0.2);
    // Drops the fixture's own reference. The handle returned by Tween::to was not kept either, so
    // only the running tween still holds the sprite.
    screen.reset();
    EXPECT_FALSE(weak.expired());
    host.advance(500);
    EXPECT_TRUE(weak.expired());
}

TEST_F(Tweens, TheTargetOutlivesTheEndCallbackOfItsLastOwner) {
    std::weak_ptr<Sprite> weak = screen;
    double seenX = -1;
    TweenOptions o;
    o.onComplete = [&] {
        // The tween is the last owner here. Locking must succeed inside the callback and show the
        // end value, so the target may be released only after the callback returns.
        auto target = weak.lock();
        ASSERT_TRUE(target);
        seenX = target->x();
    };
    Tween::to(screen, "x", 10, 0.2, o);
    screen.reset();
    host.advance(500);
    EXPECT_EQ(seenX, 10);
    EXPECT_TRUE(weak.expired());
}

TEST_F(Tweens, ClearingTheEngineReleasesWhatRunningTweensHeld) {
    std::weak_ptr<Sprite> weak = screen;
    auto tween = Tween::to(screen, "x", 10, 5);
    screen.reset();
    TweenEngine::instance().clear();
    // The handle `tween` is still held at this point, so clear() must make the tween let go of its
    // target and not merely forget the tween.
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(tween->isPlaying());
}

TEST_F(Tweens, ACallbackMayStartAnotherTweenOnTheSameProperty) {
    TweenOptions o;
    // The new tween is added while the engine is still handling the end of the old one. Together
    // they need 400 ms, well within the second that follows.
    o.onComplete = [this] { Tween::to(screen, "x", 0, 0.2); };
    Tween::to(screen, "x", 100, 0.2, o);
    host.advance(1000);
    EXPECT_EQ(screen->x(), 0);
}

// Any object that names a number can be tweened, not only a display object.
class Counter : public Object {
  public:
    // Gives nullopt for a name it does not know, in step with setNumberProperty, which returns
    // false for the same names and changes nothing.
    std::optional<double> numberProperty(std::string_view name) const override {
        return name == "value" ? std::optional<double>(value) : std::nullopt;
    }
    bool setNumberProperty(std::string_view name, double v) override {
        if (name != "value") {
            return false;
        }
        value = v;
        return true;
    }
    double value = 0;
};

TEST_F(Tweens, AnyObjectWithANamedNumberIsTweenedLikeADisplayObject) {
    auto counter = std::make_shared<Counter>();
    counter->value = 20;
    TweenOptions o = logged(0.4);
    o.easing = Easing::linear;
    auto t = Tween::to(counter, "value", 100, 0.4, o);
    std::weak_ptr<Counter> watch = counter;
    counter.reset();  // the tween holds its target
    host.advance(200);
    ASSERT_FALSE(watch.expired());
    // Halfway through a linear run from 20 to 100: 20 + 80 / 2 = 60.
    EXPECT_NEAR(watch.lock()->value, 60, 1e-9);

    // A second tween on the same number takes it over; the first ends without its callback.
    auto other = Tween::to(watch.lock(), "value", 0, 0.1, logged(0.1));
    host.advance(100);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
    host.advance(100);
    EXPECT_TRUE(watch.expired()) << "released once the tweens ended";
}

TEST_F(Tweens, ANumberTheObjectDoesNotNameChangesNothing) {
    auto counter = std::make_shared<Counter>();
    // The unknown name comes first in the list on purpose: it must not keep "value" from moving or
    // the tween from completing.
    auto t = Tween::to(counter, {{"missing", 5, std::nullopt}, {"value", 10, std::nullopt}}, logged(0.2));
    host.advance(300);
    EXPECT_EQ(counter->value, 10);
    EXPECT_FALSE(counter->numberProperty("missing"));
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

}  // namespace
}  // namespace platform
