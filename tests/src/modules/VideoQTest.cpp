#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlideFixture.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/media/StageVideo.h"

namespace modules {
namespace {

using platform::NativeApplication;
using qcm::MainQcm;

// A player in a holder on the stage, handset layout off iOS (the software picture) unless a
// test says otherwise, playing the two-second sample video.
class VideoQTest : public testing::SlideFixture {
  protected:
    void SetUp() override { useLayout(false, false); }
    void useLayout(bool tablet, bool ios) {
        player.reset();
        h.stage().removeChildren();
        MainQcm::reset();
        MainQcm::isTabletLayout = tablet;
        MainQcm::isIOS = ios;
        holder = std::make_shared<platform::Sprite>();
        h.stage().addChild(holder);
        player = std::make_shared<VideoQ>();
        holder->addChild(player);
        completions.clear();
        player->addEventListener(VideoQ::ON_VIDEO_PLAY_COMPLETE,
                                 [this](platform::Event&) { completions.push_back(h.now()); });
    }
    std::string path() const { return packs / "v/q.mp4"; }

    std::shared_ptr<platform::Sprite> holder;
    std::shared_ptr<VideoQ> player;
    std::vector<int64_t> completions;
};

TEST_F(VideoQTest, CompletionComesAtTheLaunchTimeOrAtTheEnd) {
    struct Case {
        const char* name;
        double launchTime;
        int64_t expected;
    };
    const Case cases[] = {
        {"no launch time: the end", -1, 2000},
        {"launch time within the video; its end sends nothing", 1200, 1200},
        {"launch time later than the video", 3000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int64_t start = h.now();
        player->playVid(path(), c.launchTime);
        advance(5000);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_NEAR(completions[0] - start, c.expected, 100);
    }
}

TEST_F(VideoQTest, PauseCancelsTheLaunchTimeAndResumeArmsItForTheTimeLeft) {
    player->playVid(path(), 1500);
    advance(500);
    player->pauseVid();
    EXPECT_FALSE(player->launchPending());
    advance(3000);
    EXPECT_TRUE(completions.empty());
    const double stoodAt = player->stream()->time();
    const int64_t resumed = h.now();
    player->resumeVid();
    advance(3000);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0] - resumed, 1500 - stoodAt * 1000, 30);
}

TEST_F(VideoQTest, ResumingNearTheEndStartsAgainFromTheStart) {
    player->playVid(path());
    advance(1750);
    player->pauseVid();
    player->resumeVid();
    advance(100);
    EXPECT_LT(player->stream()->time(), 0.5);
    // Played through once more, it ends once more.
    advance(3000);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(VideoQTest, BackgroundNearTheEndReplaysTheLastHalfSecond) {
    player->playVid(path());
    advance(1800);
    NativeApplication::instance().systemDeactivated();
    EXPECT_EQ(player->picture()->parent(), nullptr);
    advance(5000);
    EXPECT_TRUE(completions.empty());
    const int64_t back = h.now();
    NativeApplication::instance().systemActivated();
    EXPECT_EQ(player->picture()->parent(), &h.stage());
    advance(100);
    EXPECT_NEAR(player->stream()->time(), 1.5, 0.15);
    advance(2000);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0] - back, 500, 100);
}

TEST_F(VideoQTest, LaunchTimeAfterTheBackgroundCountsFromWhereTheVideoStood) {
    player->playVid(path(), 1500);
    advance(1000);
    NativeApplication::instance().systemDeactivated();
    EXPECT_FALSE(player->launchPending());
    advance(5000);
    const int64_t back = h.now();
    NativeApplication::instance().systemActivated();
    // The slide surface resumes it too, as the engine's own return handler asks.
    player->resumeVid();
    advance(3000);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0] - back, 500, 100);
    // Once it has come it never comes again, not after another return.
    NativeApplication::instance().systemDeactivated();
    NativeApplication::instance().systemActivated();
    player->resumeVid();
    advance(3000);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(VideoQTest, HidingCancelsAPendingLaunchTime) {
    player->playVid(path(), 1000);
    advance(300);
    player->show(false);
    advance(3000);
    EXPECT_TRUE(completions.empty());
    EXPECT_FALSE(player->isActive());
    EXPECT_FALSE(player->picture()->frame());
}

TEST_F(VideoQTest, AFileThatCannotPlaySendsItsCompletion) {
    player->playVid(packs / "v/missing.mp4", 4000);
    advance(500);
    ASSERT_EQ(completions.size(), 1u);
    advance(5000);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(VideoQTest, PlacementWaitsForTheVideosSizeAndReturnsTheNominalHeight) {
    auto nominal = player->setPosAndSize(0, 100, 640);
    EXPECT_DOUBLE_EQ(nominal.width, 640);
    EXPECT_DOUBLE_EQ(nominal.height, 275);
    EXPECT_EQ(player->getCurrentTimeAndDuration().duration, 0u);
    player->playVid(path());
    EXPECT_DOUBLE_EQ(player->picture()->y(), 0);
    advance(100);
    // The sample is 320 x 180: at 640 wide it is 360 high.
    const auto& picture = *player->picture();
    EXPECT_DOUBLE_EQ(picture.x(), 0);
    EXPECT_DOUBLE_EQ(picture.y(), 100);
    EXPECT_DOUBLE_EQ(picture.width(), 640);
    EXPECT_DOUBLE_EQ(picture.height(), 360);
    EXPECT_EQ(player->getCurrentTimeAndDuration().duration, 2000u);
}

TEST_F(VideoQTest, TheSoftwarePictureLeavesTheStageWithThePlayer) {
    player->playVid(path());
    advance(100);
    auto picture = player->picture();
    ASSERT_EQ(h.stage().getChildIndex(picture.get()), 0);
    player->close();
    EXPECT_EQ(picture->parent(), nullptr);

    // Taken off the display, and put back.
    player->playVid(path());
    EXPECT_EQ(h.stage().getChildIndex(picture.get()), 0);
    holder->removeChild(player.get());
    EXPECT_EQ(picture->parent(), nullptr);
    holder->addChild(player);
    player->playVid(path());
    ASSERT_EQ(h.stage().getChildIndex(player->picture().get()), 0);

    // Destroyed.
    auto last = player->picture();
    holder->removeChildren();
    player.reset();
    EXPECT_EQ(last->parent(), nullptr);
}

TEST_F(VideoQTest, UsesTheHardwarePlaneOnIosWhenTheDisplayOffersOne) {
    auto plane = std::make_shared<platform::StageVideo>();
    h.stage().addVideoPlane(plane);
    useLayout(true, true);
    h.advance(10);
    EXPECT_TRUE(player->isStageVideo());
    player->setPosAndSize(10, 20, 640);
    player->playVid(path());
    advance(100);
    EXPECT_EQ(plane->viewPort(), (platform::Rectangle{10, 20, 640, 360}));
    // Elsewhere the tablet layout draws on the software picture.
    useLayout(true, false);
    h.advance(10);
    EXPECT_FALSE(player->isStageVideo());
}

}  // namespace
}  // namespace modules
