/*
 * Checks the timing of video slides and the life of their player. A question video runs an intro
 * of 1500 ms before the video starts, then starts its voice-over at a launch time counted from the
 * video's start, and the voice-over's end closes the slide. A correction video has no intro and
 * closes at its own end. The helpers note the start time just before showClip, and the tests
 * compare event times with it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlideFixture.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"

namespace modules {
namespace {

using platform::Value;
using testing::animation;

// Video slides of the handset layout off iOS, the sample video of two seconds as "q.mp4".
class SurfaceDiapoVideoTest : public testing::SlideFixture {
  protected:
    // make rebuilds the surface, which lets a test call this again after it has cleared or
    // destroyed the one it had.
    void SetUp() override {
        make("handset", 640, 960, 2);
        timeEvents();
    }
    // A question video as the engine shows it: the clapperboard, a voice-over that waits.
    void showQuestion(double launchTime, int voiceMs = 1000) {
        start = h.now();
        ASSERT_TRUE(surface->showClip(std::make_shared<platform::Loader>(), true, 1,
                                      voiceMs < 0 ? nullptr : voice(voiceMs), true, "q.mp4", launchTime,
                                      true));
    }
    void showCorrection(const std::string& file = "q.mp4") {
        start = h.now();
        ASSERT_TRUE(surface->showClip(std::make_shared<platform::Loader>(), true, 1, nullptr, true, file));
    }
    // Milliseconds from the last showQuestion or showCorrection to the first event of that type;
    // it means something only if the event was recorded.
    int64_t since(const std::string& type) const { return firstTime(type) - start; }
    // A surface may have no player, and a player no stream, so both are tested before the decoding
    // state is read.
    bool videoRuns() const {
        return surface->videoPlayer() && surface->videoPlayer()->stream() &&
               surface->videoPlayer()->stream()->decoding();
    }

    int64_t start = 0;
};

TEST_F(SurfaceDiapoVideoTest, QuestionVideoRunsTheIntroThenBringsTheVoiceOverAtItsLaunchTime) {
    showQuestion(1000);
    EXPECT_TRUE(surface->backdrop()->visible());
    EXPECT_TRUE(surface->clapperboard()->visible());
    EXPECT_DOUBLE_EQ(h.stage().frameRate(), 30);
    // The two checks at 1400 and 1600 ms enclose the end of the intro at 1500.
    advance(1400);
    EXPECT_FALSE(videoRuns());
    advance(200);
    EXPECT_TRUE(videoRuns());
    // The fade takes 30 frames at 30 per second, then the backdrop goes.
    advance(1100);
    EXPECT_FALSE(surface->backdrop()->visible());
    // The fade must give the backdrop its full alpha back once it is hidden, or the next intro
    // would show it transparent.
    EXPECT_DOUBLE_EQ(surface->backdrop()->alpha(), 1);
    advance(3000);
    // 1500 of intro plus a launch time of 1000 gives 2500, and the 1000 ms voice-over then ends at
    // 3500.
    EXPECT_NEAR(since(SurfaceDiapo::ON_VIDEO_LAUNCH_TIME), 2500, 60);
    EXPECT_NEAR(since(SurfaceDiapo::FIN_LECTURE), 3500, 60);
    // The video's own end (at 3.5 s) sent nothing more.
    EXPECT_EQ(events.types(), (std::vector<std::string>{"ON_VIDEO_LAUNCH_TIME", "finLecture"}));
}

TEST_F(SurfaceDiapoVideoTest, WithoutLaunchTimeTheVoiceOverStartsAtTheVideosEnd) {
    showQuestion(-1, 500);
    advance(6000);
    // With -1 the launch waits for the end of the two-second video: 1500 + 2000 = 3500, and 500 ms
    // of voice-over make 4000.
    EXPECT_NEAR(since(SurfaceDiapo::ON_VIDEO_LAUNCH_TIME), 3500, 100);
    EXPECT_NEAR(since(SurfaceDiapo::FIN_LECTURE), 4000, 100);
}

TEST_F(SurfaceDiapoVideoTest, WithoutVoiceOverTheLaunchTimeEndsTheSlide) {
    // The 0 gives an empty sound, so launch and end fall together at 1500 + 1000 = 2500.
    showQuestion(1000, 0);
    advance(4000);
    EXPECT_NEAR(since(SurfaceDiapo::ON_VIDEO_LAUNCH_TIME), 2500, 60);
    EXPECT_NEAR(since(SurfaceDiapo::FIN_LECTURE), 2500, 60);
}

TEST_F(SurfaceDiapoVideoTest, NothingStartsForASlideClearedDuringTheIntro) {
    for (const char* how : {"clearAll", "cleanQuit", "destruction"}) {
        SCOPED_TRACE(how);
        SetUp();
        showQuestion(500);
        // Halfway through the intro, when the start of the video is still pending. That pending
        // step must die with the slide.
        advance(700);
        // A shared pointer of the test's own, so the player can still be examined after the
        // surface is gone.
        auto player = surface->videoPlayer();
        const std::string way = how;
        if (way == "clearAll") {
            surface->clearAll();
        } else if (way == "cleanQuit") {
            surface->clearAll();
            surface->cleanQuit();
        } else {
            surface.reset();
        }
        // An uncancelled intro would have produced its events by 1500 + 500 + 1000 = 3000 ms.
        advance(4000);
        EXPECT_TRUE(events.records().empty());
        EXPECT_FALSE(player->stream() && player->stream()->decoding());
        events.clear();
    }
}

TEST_F(SurfaceDiapoVideoTest, BackgroundDuringTheIntroRunsItAgainOnTheReturn) {
    showQuestion(1000);
    advance(800);
    // The engine's background and return handlers.
    surface->stopClip();
    EXPECT_FALSE(surface->introPending());
    advance(5000);
    EXPECT_FALSE(videoRuns());
    const int64_t back = h.now();
    platform::Event null("null");
    // Goes through the form of playClip that takes an event. The intro starts over and does not
    // use up its remaining 700 ms, so the launch comes a full 1500 + 1000 = 2500 ms after the
    // return.
    surface->playClip(&null);
    EXPECT_TRUE(surface->clapperboard()->visible());
    advance(6000);
    EXPECT_NEAR(firstTime(SurfaceDiapo::ON_VIDEO_LAUNCH_TIME) - back, 2500, 60);
    EXPECT_NEAR(firstTime(SurfaceDiapo::FIN_LECTURE) - back, 3500, 60);
}

TEST_F(SurfaceDiapoVideoTest, CorrectionVideoStartsAtOnceEndsAndPlaysAgain) {
    showCorrection();
    EXPECT_TRUE(videoRuns());
    EXPECT_FALSE(surface->backdrop()->visible());
    // The first showing of a correction leaves the stage at 5 frames a second; playClip after the
    // pause raises it to 30.
    EXPECT_DOUBLE_EQ(h.stage().frameRate(), 5);
    advance(1000);
    // Its record, taken with a second left.
    Value record = surface->getCurrentPosStats();
    EXPECT_EQ(record.at(0).asString(), "son");
    EXPECT_EQ(record.at(2).asNumber(), 2000);
    // Compared as the time left, 2000 - 1000, with room for a late start of the stream.
    EXPECT_NEAR(record.at(2).asNumber() - record.at(1).asNumber(), 1000, 60);

    surface->pauseClip();
    advance(2000);
    EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 0);
    const int64_t resumed = h.now();
    surface->playClip();
    EXPECT_DOUBLE_EQ(h.stage().frameRate(), 30);
    advance(2000);
    EXPECT_NEAR(firstTime(SurfaceDiapo::FIN_LECTURE) - resumed, 1000, 60);

    // Played after its end, it starts again from 0.
    surface->playClip();
    advance(3000);
    EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 2);
    EXPECT_EQ(events.count(SurfaceDiapo::ON_VIDEO_LAUNCH_TIME), 0);
}

TEST_F(SurfaceDiapoVideoTest, AVideoThatCannotPlayStillEndsTheSlide) {
    // "finLecture" must come for an unplayable file too, exactly once, since a listener waiting
    // for the end has no other signal.
    showCorrection("missing.mp4");
    advance(500);
    EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 1);
    // A name that leaves the video folder is refused, and ends the slide the same way.
    showCorrection("../q.mp4");
    advance(500);
    EXPECT_EQ(events.count(SurfaceDiapo::FIN_LECTURE), 2);
}

TEST_F(SurfaceDiapoVideoTest, HandsetOffIosMakesAPlayerPerVideoSlide) {
    showCorrection();
    advance(200);
    auto first = surface->videoPlayer();
    ASSERT_TRUE(first);
    auto picture = first->picture();
    // The picture hangs on the stage itself, outside the surface, so dropping the player does not
    // remove it unless it is detached as well.
    ASSERT_EQ(picture->parent(), &h.stage());
    surface->setVolume(0.5);
    EXPECT_DOUBLE_EQ(first->stream()->soundTransform().volume, 0.5);

    showCorrection();
    EXPECT_NE(surface->videoPlayer(), first);
    EXPECT_EQ(picture->parent(), nullptr);
    // A picture slide drops the player: nothing of the video stays on the stage.
    auto second = surface->videoPlayer()->picture();
    ASSERT_TRUE(surface->showClip(load(animation(800, 400, 1, 25)), false));
    EXPECT_FALSE(surface->videoPlayer());
    // No time has passed since the second video was shown, so its player may not have a picture
    // yet; null is accepted.
    EXPECT_TRUE(!second || second->parent() == nullptr);
    EXPECT_EQ(h.stage().numChildren(), 1);
}

TEST_F(SurfaceDiapoVideoTest, TabletKeepsOnePlayerForTheRun) {
    make("tablet", 1024, 768, 1);
    auto player = surface->videoPlayer();
    // On the tablet the player is there before any video slide, and the picture slide in between
    // must not replace it. It stays at the bottom of the holder, index 0.
    ASSERT_TRUE(player);
    showCorrection();
    ASSERT_TRUE(surface->showClip(load(animation(800, 400, 1, 25)), false));
    showCorrection();
    EXPECT_EQ(surface->videoPlayer(), player);
    EXPECT_EQ(surface->holder()->getChildIndex(player.get()), 0);
}

}  // namespace
}  // namespace modules
