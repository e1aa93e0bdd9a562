/*
 * Checks the playback of picture and animation slides: when a slide reports its end, what pause,
 * stop and clear keep or lose, and what the position record says. A slide enters through showClip,
 * the test clock is advanced, and the outcome is read from the recorded events, from the clip's
 * own timeline or from the display tree. The voice-over, where there is a usable one, decides the
 * end instead of the animation. Event lists and times pile up over a test, so tests that show
 * several slides clear them before measuring again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "SlideFixture.h"
#include "platform/clip/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/media/SoundMixer.h"

namespace modules {
namespace {

using platform::MovieClip;
using platform::Value;
using testing::animation;

class SurfaceDiapoTest : public testing::SlideFixture {
  protected:
    // Also called from inside the table test, since the framework runs it once per test and not
    // once per table row.
    void SetUp() override {
        make("handset", 640, 960, 2);
        timeEvents();
    }
    // Gives null when the loaded content is no MovieClip, so it is meant for the animations built
    // here and not for a still picture.
    std::shared_ptr<MovieClip> timeline(const platform::LoaderPtr& loader) {
        return std::dynamic_pointer_cast<MovieClip>(loader->content());
    }
};

// Without a voice-over the end is frames over rate: 10 / 25 s = 400 ms, and 1 / 25 s = 40 ms for
// the single frame. With one, the sound's length counts and the shorter animation does not end the
// slide: 1500 ms, not 400.
TEST_F(SurfaceDiapoTest, EachKindOfSlideEndsAsItsRuleSays) {
    struct Case {
        const char* slide;
        // "anim" a 10-frame animation at 25 fps, "picture" one frame of it, "gif" the older
        // format, "still" a PNG picture.
        const char* kind;
        // Length of the voice-over in ms; -1 none, 0 an empty one.
        int voiceMs;
        // When "finLecture" comes, within 100 ms; -1 never.
        int64_t endsAt;
    };
    const Case cases[] = {
        {"soundless animation: its last frame", "anim", -1, 400},
        {"one-frame picture without voice-over: its only frame", "picture", -1, 40},
        {"animation with voice-over: the voice-over's end", "anim", 1500, 1500},
        {"an empty voice-over is none", "anim", 0, 400},
        {"older format without voice-over: never", "gif", -1, -1},
        {"older format with voice-over", "gif", 800, 800},
        {"still picture without voice-over: at once", "still", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slide);
        SetUp();
        const std::string kind = c.kind;
        auto clip = kind == "anim"      ? load(animation(800, 400, 10, 25))
                    : kind == "picture" ? load(animation(800, 400, 1, 25))
                                        : loadFile(kind == "gif" ? "anim.gif" : "pixel.png");
        // A length of 0 makes a sound object that holds nothing, which is a different input from
        // the null pointer of -1; both must lead to the animation's own end.
        auto sound = c.voiceMs < 0 ? nullptr : voice(c.voiceMs);
        // Taken before showClip, because a still picture may report its end while that call is
        // still running.
        const int64_t start = h.now();
        ASSERT_TRUE(surface->showClip(clip, true, 1, sound));
        // Twice the longest expected end of 1500 ms, so a second, wrong "finLecture" would also
        // show up in the count.
        advance(3000);
        if (c.endsAt < 0) {
            EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 0);
        } else {
            EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 1);
            EXPECT_NEAR(firstTime(SurfaceDiapo::FIN_LECTURE) - start, c.endsAt, 100);
        }
        // firstTime looks for the earliest record of a type. Old entries left here would be
        // measured against the next row's start.
        typesSeen.clear();
        times.clear();
        events.clear();
    }
}

TEST_F(SurfaceDiapoTest, PlayingSetsTheAnimationsFrameRateWithinBounds) {
    struct Case {
        double declared;
        bool withVoice;
        double expected;
    };
    // Declared rates of 12 and 25 pass unchanged, while 120 is cut to 60 and 0.5 raised to 1. A
    // voice-over does not change the rate.
    for (const Case& c :
         {Case{25, false, 25}, Case{12, true, 12}, Case{120, false, 60}, Case{0.5, false, 1}}) {
        SCOPED_TRACE(c.declared);
        ASSERT_TRUE(surface->showClip(load(animation(800, 400, 10, c.declared)), true, 1,
                                      c.withVoice ? voice(2000) : nullptr));
        EXPECT_DOUBLE_EQ(h.stage().frameRate(), c.expected);
    }
    // An older-format animation leaves the display at its resting rate.
    ASSERT_TRUE(surface->showClip(loadFile("anim.gif"), true, 1, voice(2000)));
    EXPECT_DOUBLE_EQ(h.stage().frameRate(), 5);
}

TEST_F(SurfaceDiapoTest, ListeningPositionRecordsOfEachKind) {
    ASSERT_TRUE(surface->showClip(load(animation(800, 400, 10, 25)), true, 1, voice(4000)));
    advance(1000);
    // With a voice-over the record is "son", the position and the length, both in ms. The 40 ms of
    // tolerance on the position is one frame at 25 fps.
    Value record = surface->getCurrentPosStats();
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record.at(0).asString(), "son");
    EXPECT_NEAR(record.at(1).asNumber(), 1000, 40);
    EXPECT_NEAR(record.at(2).asNumber(), 4000, 1);

    // A soundless correction of 100 frames at 25 fps, taken at frame 60.
    auto correction = load(animation(800, 400, 100, 25));
    ASSERT_TRUE(surface->showClip(correction, true));
    // Steps by frames and not by time, because the record is compared with the exact frame number.
    while (timeline(correction)->currentFrame() < 60) {
        h.advanceFrames(1);
    }
    // A soundless animation is recorded in frames: the current one, their total and the rate. The
    // older format has no frame position to give and reports zeros.
    EXPECT_TRUE(surface->getCurrentPosStats().strictEquals(Value::array({"movie", 60, 100, 25})));

    ASSERT_TRUE(surface->showClip(loadFile("anim.gif"), true));
    EXPECT_TRUE(surface->getCurrentPosStats().strictEquals(Value::array({"movieAVM1", 0, 0})));
}

TEST_F(SurfaceDiapoTest, PauseHoldsTheTimelineAndItsNestedClipsThenGoesOn) {
    // A correction whose art has a clip of its own inside, turning on its own timeline.
    const std::string nested =
        "<defs><symbol id=\"spin\" rc:frameCount=\"50\"><rect width=\"10\" height=\"10\"/></symbol></defs>"
        "<rect width=\"800\" height=\"400\" fill=\"#3366CC\"/><use href=\"#spin\" rc:name=\"inner\"/>";
    auto correction = load(animation(800, 400, 100, 25, nested));
    ASSERT_TRUE(surface->showClip(correction, true));
    auto main = timeline(correction);
    // Found by the name given in the art. The inner clip has 50 frames of its own, so stopping the
    // outer timeline alone would leave it turning.
    auto inner = main->child<MovieClip>("inner");
    ASSERT_TRUE(inner);
    while (main->currentFrame() < 40) {
        h.advanceFrames(1);
    }
    // Kept apart from the fixture's events so that the order of pause and play can be compared
    // exactly.
    platform::testing::EventRecorder controls;
    controls.watch(*surface, SurfaceDiapo::PAUSE);
    controls.watch(*surface, SurfaceDiapo::PLAY);
    surface->pauseClip();
    const int innerAtPause = inner->currentFrame();
    advance(1000);
    EXPECT_EQ(main->currentFrame(), 40);
    EXPECT_EQ(inner->currentFrame(), innerAtPause);

    surface->playClip();
    // One frame after the resume must be 41: nothing skipped for the second spent in pause, and
    // frame 40 not shown again.
    h.advanceFrames(1);
    EXPECT_EQ(main->currentFrame(), 41);
    EXPECT_TRUE(inner->isPlaying());
    EXPECT_EQ(controls.types(), (std::vector<std::string>{"pause", "play"}));

    // It stops on its last frame with "finLecture"; play then replays it from frame 1.
    advance(4000);
    EXPECT_EQ(main->currentFrame(), 100);
    EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 1);
    surface->playClip();
    h.advanceFrames(1);
    EXPECT_EQ(main->currentFrame(), 1);
    // From frame 1 to frame 100 takes 99 x 40 = 3960 ms, so the replay has just ended.
    advance(4100);
    EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 2);
}

TEST_F(SurfaceDiapoTest, PausedVoiceOverGoesOnWhereItStood) {
    ASSERT_TRUE(surface->showClip(load(animation(800, 400, 10, 25)), true, 1, voice(3000)));
    advance(1000);
    surface->pauseClip();
    // The pause lasts longer than the 2000 ms of voice-over still to come. If the sound ran on
    // unheard, "finLecture" would arrive here.
    advance(5000);
    EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 0);
    const int64_t resumed = h.now();
    surface->playClip();
    advance(3000);
    EXPECT_NEAR(firstTime(SurfaceDiapo::FIN_LECTURE) - resumed, 2000, 60);

    // stopClip keeps no position: the next play starts the voice-over again.
    ASSERT_TRUE(surface->showClip(load(animation(800, 400, 10, 25)), true, 1, voice(3000)));
    // The first half has already recorded a "finLecture"; without clearing, firstTime would return
    // that one.
    times.clear();
    typesSeen.clear();
    advance(1000);
    surface->stopClip();
    const int64_t replayed = h.now();
    surface->playClip();
    advance(4000);
    EXPECT_NEAR(firstTime(SurfaceDiapo::FIN_LECTURE) - replayed, 3000, 60);
}

TEST_F(SurfaceDiapoTest, VolumeSetsTheMixerAndTheVoiceOverOnEveryKind) {
    for (const char* kind : {"anim", "gif"}) {
        SCOPED_TRACE(kind);
        auto clip = std::string(kind) == "anim" ? load(animation(800, 400, 10, 25)) : loadFile("anim.gif");
        ASSERT_TRUE(surface->showClip(clip, true, 1, voice(3000)));
        // The level goes both to the global mixer and to the channel already playing, so a change
        // is heard without restarting the voice-over.
        surface->setVolume(0.5);
        EXPECT_DOUBLE_EQ(platform::SoundMixer::volume(), 0.5);
        EXPECT_DOUBLE_EQ(surface->voiceChannel()->soundTransform().volume, 0.5);
        // Turning sound back on is heard at once, the older format included.
        surface->setVolume(1);
        EXPECT_DOUBLE_EQ(platform::SoundMixer::volume(), 1);
    }
}

TEST_F(SurfaceDiapoTest, ShowingPlacesTheSlideOnABlackGround) {
    // Drawn smaller than its declared stage: a black rectangle of the stage lies behind it.
    auto small = load(animation(800, 400, 1, 25, "<rect x=\"100\" y=\"50\" width=\"200\" height=\"100\"/>"));
    ASSERT_TRUE(surface->showClip(small, false));
    const auto& zone = surface->displayZone();
    ASSERT_EQ(zone->numChildren(), 2);
    auto ground = std::dynamic_pointer_cast<platform::Shape>(zone->getChildAt(0));
    ASSERT_TRUE(ground);
    EXPECT_DOUBLE_EQ(ground->width(), 800);
    EXPECT_DOUBLE_EQ(ground->height(), 400);
    EXPECT_EQ(zone->getChildAt(1), small);
    // The slide is shifted by half its declared stage, 800 x 400, and not by half of its 200 x 100
    // art. The zone's origin thus falls on the slide's centre, the point that zooming and panning
    // work from.
    EXPECT_DOUBLE_EQ(small->x(), -400);
    EXPECT_DOUBLE_EQ(small->y(), -200);
    EXPECT_TRUE(surface->backdrop()->visible());
    EXPECT_FALSE(surface->clapperboard()->visible());
    EXPECT_FALSE(zone->mouseChildren());

    // A slide that fills its stage has no ground.
    ASSERT_TRUE(surface->showClip(load(animation(800, 400, 1, 25)), false));
    EXPECT_EQ(zone->numChildren(), 1);
}

TEST_F(SurfaceDiapoTest, ClearingEmptiesTheZoneRewindsTheTimelineAndSilencesTheSlide) {
    auto correction = load(animation(800, 400, 100, 25));
    ASSERT_TRUE(surface->showClip(correction, true));
    advance(1000);
    // The test still holds the Loader, so it can see that the clip taken off the zone was also
    // stopped and put back to frame 1.
    surface->clearAll();
    EXPECT_EQ(surface->displayZone()->numChildren(), 0);
    EXPECT_EQ(timeline(correction)->currentFrame(), 1);
    EXPECT_FALSE(timeline(correction)->isPlaying());
    ASSERT_TRUE(surface->showClip(load(animation(800, 400, 10, 25)), true, 1, voice(500)));
    surface->clearAll();
    advance(5000);
    EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 0);
}

TEST_F(SurfaceDiapoTest, RefusesASlideWithoutLoadedContent) {
    // Three refusals: a Loader with nothing in it, an object that is no Loader, and null. The zone
    // stays empty, and the position record can still be asked for.
    EXPECT_FALSE(surface->showClip(std::make_shared<platform::Loader>(), true));
    EXPECT_FALSE(surface->showClip(std::make_shared<platform::Sprite>(), true));
    EXPECT_FALSE(surface->showClip(nullptr, true));
    EXPECT_EQ(surface->displayZone()->numChildren(), 0);
    EXPECT_EQ(surface->getCurrentPosStats().at(0).asString(), "movie");
}

TEST_F(SurfaceDiapoTest, CallsBeforeAnySlideChangeNothing) {
    surface->playClip();
    surface->pauseClip();
    surface->stopClip();
    // The one call here with a lasting effect, since the mixer's level does not depend on a slide.
    surface->setVolume(0.25);
    surface->clearAll();
    surface->cleanQuit();
    surface->adaptSurfaceToStage(nullptr, true);
    advance(1000);
    EXPECT_TRUE(events.records().empty());
    EXPECT_EQ(surface->displayZone()->numChildren(), 0);
    EXPECT_DOUBLE_EQ(platform::SoundMixer::volume(), 0.25);
}

TEST_F(SurfaceDiapoTest, MissingArtIsLoggedAndReplacedByAPlainBand) {
    // Has to exist before the surface below, as the missing art is logged during construction.
    platform::testing::TraceCapture trace;
    platform::Library empty;
    auto bare = std::make_shared<platform::Sprite>();
    h.stage().addChild(bare);
    SurfaceDiapo plain(bare, empty);
    EXPECT_TRUE(trace.contains("no black band"));
    EXPECT_TRUE(trace.contains("no clapperboard picture"));
    ASSERT_TRUE(plain.showClip(load(animation(800, 400, 1, 25)), true));
    // The substitute band is placed like the real one: 640 x 400 / 800 = 320 down, and as wide as
    // the stage.
    EXPECT_DOUBLE_EQ(plain.blackBand()->y(), 320);
    EXPECT_DOUBLE_EQ(plain.blackBand()->width(), 640);
    // A question video's intro runs without its picture.
    ASSERT_TRUE(
        plain.showClip(std::make_shared<platform::Loader>(), true, 1, voice(200), true, "q.mp4", 300, true));
    EXPECT_TRUE(plain.backdrop()->visible());
}

}  // namespace
}  // namespace modules
