/*
 * Runs a TimerQ countdown on an indicator clip placed on a headless stage and checks what the clip
 * shows and which events are sent. Time moves only when a test advances the stage, by milliseconds
 * for the one-second ticks and by frames for the face animation, so limits can be checked exactly.
 * The visible state is read back from the clip's children, while the fixture's recorder counts the
 * events. That recorder and the stage outlive a single countdown, so tests that build several in a
 * loop clear both between rounds.
 */
#include <gtest/gtest.h>

#include "ModulesFixture.h"
#include "platform/display/Stage.h"
#include "src/modules/TimerQ.h"

namespace modules {
namespace {

using platform::DisplayObjectContainer;
using platform::MovieClip;

class TimerQTest : public testing::ModulesFixture {
  protected:
    // Can be called repeatedly within a test: each call replaces the indicator and the countdown,
    // but leaves the earlier clip on the stage and the earlier event counts in the recorder.
    void make(int seconds, const std::string& layout = "handset") {
        useLayout(layout);
        load("mcIndicCl.svg");
        // The qualified name is needed because this class's own make() hides the inherited one.
        indic = ModulesFixture::make("mcIndicCl");
        ASSERT_TRUE(indic);
        h.stage().addChild(indic);
        countdown = std::make_shared<TimerQ>(indic, seconds);
        events.watch(countdown->events(), ITimerQ::TIME_OUT);
        events.watch(countdown->events(), ITimerQ::ON_EMO_PLAYED);
    }
    std::shared_ptr<MovieClip> part(const char* name) const { return indic->child<MovieClip>(name); }
    // The numbers of the segments shown, in strip order.
    std::vector<int> lit() const {
        std::vector<int> shown;
        auto strip = indic->child<DisplayObjectContainer>("mcTimer");
        // Segments are named T1 to T20. One that is missing is skipped just like a hidden one, so
        // the result holds only numbers that are really on show.
        for (int k = 1; k <= 20; ++k) {
            if (auto segment = strip->getChildByName("T" + std::to_string(k));
                segment && segment->visible()) {
                shown.push_back(k);
            }
        }
        return shown;
    }
    bool warningPlays() const { return part("cadreR")->isPlaying(); }
    int face() const { return part("emoticon")->currentFrame(); }

    std::shared_ptr<MovieClip> indic;
    std::shared_ptr<TimerQ> countdown;
};

TEST_F(TimerQTest, TwentySecondsLightTheSegmentsWarnAtFifteenAndTimeOutAtTwenty) {
    make(20);
    EXPECT_FALSE(warningPlays());
    EXPECT_EQ(part("cadreR")->currentFrame(), 1);
    countdown->raz();
    countdown->start();
    for (int second = 1; second <= 20; ++second) {
        // Stopping one millisecond short pins each segment to the full second: in round 3, two are
        // lit at 2999 ms and three at 3000 ms.
        h.advance(999);
        EXPECT_EQ(lit().size(), static_cast<size_t>(second - 1)) << second;
        h.advance(1);
        EXPECT_EQ(lit().size(), static_cast<size_t>(second)) << second;
        EXPECT_EQ(lit().back(), second);
        EXPECT_EQ(warningPlays(), second >= 15) << second;
        EXPECT_EQ(events.count(ITimerQ::TIME_OUT), second == 20 ? 1 : 0) << second;
    }
    h.advance(5000);
    EXPECT_EQ(events.count(ITimerQ::TIME_OUT), 1);
    // A start without raz() must not revive a finished countdown, so three more seconds add no
    // second time-out.
    countdown->start();
    h.advance(3000);
    EXPECT_EQ(events.count(ITimerQ::TIME_OUT), 1) << "a countdown that ran out waits for its reset";

    countdown->raz();
    EXPECT_TRUE(lit().empty()) << "the last segment goes too";
    EXPECT_EQ(part("cadreR")->currentFrame(), 1);
    EXPECT_FALSE(warningPlays());
}

TEST_F(TimerQTest, TheWarningNeedsMoreThanFiveSeconds) {
    struct Case {
        int seconds;
        int warnsAtTick;  // 0: never
    };
    // The warning begins at tick seconds - 5, if that is at least 1: 6 gives tick 1 and 7 gives
    // tick 2, while 5 and 3 never warn.
    for (const Case& c : {Case{6, 1}, Case{7, 2}, Case{5, 0}, Case{3, 0}}) {
        make(c.seconds);
        countdown->start();
        for (int tick = 1; tick <= c.seconds; ++tick) {
            h.advance(1000);
            EXPECT_EQ(warningPlays(), c.warnsAtTick != 0 && tick >= c.warnsAtTick)
                << c.seconds << " at " << tick;
        }
        EXPECT_EQ(events.count(ITimerQ::TIME_OUT), 1) << c.seconds;
        events.clear();
        h.stage().removeChildren();
    }
}

TEST_F(TimerQTest, AStopKeepsTheCountAndAResetStartsAgain) {
    make(20);
    countdown->raz();
    countdown->start();
    h.advance(8000);
    countdown->stop();
    h.advance(5000);
    EXPECT_EQ(lit().size(), 8u);
    countdown->start();
    // Starting a running countdown must change nothing. If it doubled the ticking, the next second
    // would light more than the ninth segment.
    countdown->start();
    h.advance(1000);
    EXPECT_EQ(lit(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Nine ticks plus six reach 15, where a twenty-second countdown warns.
    h.advance(6000);
    EXPECT_TRUE(warningPlays());
    countdown->stop();
    EXPECT_FALSE(warningPlays()) << "frozen";
    const int frozenOn = part("cadreR")->currentFrame();
    h.advanceFrames(3);
    EXPECT_EQ(part("cadreR")->currentFrame(), frozenOn);

    countdown->raz();
    countdown->start();
    h.advance(1000);
    EXPECT_EQ(lit(), (std::vector<int>{1}));
    // One second has already run since the reset, so 19 more complete the twenty; the 15 ticks
    // from before it no longer count.
    h.advance(19000);
    EXPECT_EQ(events.count(ITimerQ::TIME_OUT), 1) << "twenty seconds after the start that followed the reset";
}

TEST_F(TimerQTest, AnAnswerTimeOfZeroTicksWithoutEnd) {
    make(0);
    countdown->start();
    h.advance(60000);
    // Ticks go on counting well past the strip's twenty segments.
    EXPECT_EQ(countdown->ticks(), 60);
    EXPECT_EQ(events.count(ITimerQ::TIME_OUT), 0);
    EXPECT_FALSE(warningPlays());
}

TEST_F(TimerQTest, AFaceSendsOnEmoPlayedAfterItsEightFramesAtTheStageRate) {
    // Eight frames last 1.6 s at 5 frames a second but about 0.27 s at 30, so passing at both
    // rates shows that the wait is counted in frames, not in time.
    for (double rate : {5.0, 30.0}) {
        make(20);
        h.stage().setFrameRate(rate);
        countdown->start();
        h.advance(3000);
        countdown->playEmoGood();
        EXPECT_TRUE(lit().empty()) << "a face begins with a reset";
        EXPECT_EQ(face(), TimerQ::FACE_GOOD);
        h.advanceFrames(7);
        EXPECT_EQ(events.count(ITimerQ::ON_EMO_PLAYED), 0) << rate;
        h.advanceFrames(1);
        EXPECT_EQ(events.count(ITimerQ::ON_EMO_PLAYED), 1) << rate;
        h.advanceFrames(20);
        EXPECT_EQ(events.count(ITimerQ::ON_EMO_PLAYED), 1) << rate;
        EXPECT_EQ(face(), TimerQ::FACE_GOOD) << "the face stays until the next reset";
        EXPECT_EQ(events.count(ITimerQ::TIME_OUT), 0);
        events.clear();
        h.stage().removeChildren();
    }
}

TEST_F(TimerQTest, ANewFaceRestartsTheAnimation) {
    make(20);
    countdown->playEmoBad();
    EXPECT_EQ(face(), TimerQ::FACE_BAD);
    h.advanceFrames(5);
    countdown->playEmoGood();
    EXPECT_EQ(face(), TimerQ::FACE_GOOD);
    // Had the first face's wait survived, its event would have come three frames into the second
    // face; none after seven shows that the count began anew.
    h.advanceFrames(7);
    EXPECT_EQ(events.count(ITimerQ::ON_EMO_PLAYED), 0);
    h.advanceFrames(1);
    EXPECT_EQ(events.count(ITimerQ::ON_EMO_PLAYED), 1);
}

TEST_F(TimerQTest, OnlyAFullResetTakesTheFaceAway) {
    make(20);
    countdown->playEmoBad();
    // With false, the reset leaves both the face and its pending event alone.
    countdown->raz(false);
    EXPECT_EQ(face(), TimerQ::FACE_BAD);
    h.advanceFrames(8);
    EXPECT_EQ(events.count(ITimerQ::ON_EMO_PLAYED), 1) << "still awaited";
    countdown->raz();
    EXPECT_EQ(face(), TimerQ::FACE_NONE);

    countdown->playEmoGood();
    h.advanceFrames(3);
    // A full reset after three of the eight frames cancels the event, so the count stays at the 1
    // left by the first face.
    countdown->raz();
    h.advanceFrames(10);
    EXPECT_EQ(events.count(ITimerQ::ON_EMO_PLAYED), 1) << "no longer awaited";
}

TEST_F(TimerQTest, TheWarningFrameCanBeHidden) {
    make(20);
    countdown->showMcLastSecond(false);
    EXPECT_FALSE(part("cadreR")->visible());
    countdown->showMcLastSecond(true);
    EXPECT_TRUE(part("cadreR")->visible());
}

TEST_F(TimerQTest, TabletLandscapeHidesTheStripAfterAStopOrATimeOut) {
    for (const char* layout : {"tablet", "handset"}) {
        const bool tablet = std::string(layout) == "tablet";
        make(6, layout);
        auto strip = indic->getChildByName("mcTimer");
        countdown->adaptSurfaceToStage(true);
        countdown->start();
        h.advance(2000);
        countdown->stop();
        EXPECT_EQ(strip->visible(), !tablet) << layout;
        countdown->start();
        // The two ticks before the stop are kept, so four more seconds bring the six-second
        // countdown to its end.
        h.advance(4000);
        EXPECT_EQ(events.count(ITimerQ::TIME_OUT), 1);
        EXPECT_EQ(strip->visible(), !tablet) << layout;
        // A reset brings the strip back even while the layout is still landscape.
        countdown->raz();
        EXPECT_TRUE(strip->visible());
        countdown->adaptSurfaceToStage(false);
        countdown->start();
        h.advance(6000);
        EXPECT_TRUE(strip->visible()) << "portrait keeps the strip";
        events.clear();
        h.stage().removeChildren();
    }
}

TEST_F(TimerQTest, AnIndicatorWithoutItsPartsIsLoggedNotDereferenced) {
    useLayout("handset");
    auto bare = std::make_shared<MovieClip>();
    h.stage().addChild(bare);
    // Must exist before the countdown is built, so that messages logged during construction are
    // caught too.
    platform::testing::TraceCapture trace;
    TimerQ countdown(bare, 6);
    countdown.raz();
    countdown.start();
    // Six seconds pass both the warning at tick 1 and the time-out at tick 6, so those steps also
    // run without their parts.
    h.advance(6000);
    countdown.stop();
    countdown.playEmoGood();
    countdown.showMcLastSecond(false);
    EXPECT_TRUE(trace.contains("mcTimer"));
    EXPECT_TRUE(trace.contains("cadreR"));
    EXPECT_TRUE(trace.contains("emoticon"));
    // With no clip at all there is nothing to read back; the test passes if these calls return.
    TimerQ none(nullptr, 6);
    none.raz();
    none.playEmoBad();
}

}  // namespace
}  // namespace modules
