/*
 * Shows streams through a video display object, drawn alone or on a headless stage, and checks its
 * scaling, colours, render rate and change of stream. The fixture attaches one stream to one
 * video; a test plays a sample clip, advances the headless clock, then looks at the video's frame
 * or at a rendered pixel.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MediaFixture.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/Video.h"
#include "platform/media/VideoStream.h"
#include "platform/render/Renderer.h"
#include "platform/testing/Headless.h"

namespace platform::testing {
namespace {

class VideoTest : public ::testing::Test {
  protected:
    VideoTest() {
        AudioMixer::setCurrent(mixer.get());
        stream = std::make_shared<VideoStream>(headless.loop());
        video->attachStream(stream);
    }
    ~VideoTest() override { AudioMixer::setCurrent(nullptr); }

    // The colour at the centre of the video drawn alone into its box, 0xRRGGBB.
    uint32_t centreColour() {
        auto picture = Renderer::renderObject(*video, 160, 90);
        // The fallback is neither reddish, bluish nor white (its blue is 173, below the 200
        // needed), so a render that gives no picture fails the colour checks.
        return picture ? picture->getPixel(80, 45) : 0xDEAD;
    }

    static bool reddish(uint32_t rgb) {
        return (rgb >> 16) > 200 && ((rgb >> 8) & 0xFF) < 60 && (rgb & 0xFF) < 60;
    }
    static bool bluish(uint32_t rgb) { return (rgb & 0xFF) > 200 && (rgb >> 16) < 60; }

    Headless headless{320, 200, 30};
    std::unique_ptr<AudioMixer> mixer = AudioMixer::create(headless.loop());
    std::shared_ptr<VideoStream> stream;
    std::shared_ptr<Video> video = std::make_shared<Video>();
};

TEST_F(VideoTest, ShowsThePictureOfTheMomentScaledIntoItsBoxUntilCleared) {
    video->setSmoothing(true);
    video->setWidth(160);
    video->setHeight(90);
    // The size is set while no picture is known. Once the 320 wide picture arrives, the requested
    // width of 160 becomes a scale of 0.5.
    EXPECT_EQ(video->videoWidth(), 0);
    stream->play(samplePath("clip.mp4"));
    headless.advance(500);
    EXPECT_EQ(video->videoWidth(), 320);
    EXPECT_EQ(video->videoHeight(), 180);
    EXPECT_DOUBLE_EQ(video->scaleX(), 0.5);
    EXPECT_PRED1(reddish, centreColour());
    headless.advance(1000);
    EXPECT_PRED1(bluish, centreColour());

    // Closed, the stream leaves its last picture showing; cleared, the video shows nothing.
    stream->close();
    EXPECT_PRED1(bluish, centreColour());
    video->clear();
    EXPECT_EQ(centreColour(), 0xFFFFFFu);
    EXPECT_FALSE(video->frame());
}

TEST_F(VideoTest, OnTheStageItsPicturesComeAtTheVideosRateWhateverTheStageRate) {
    Renderer renderer;
    int renders = 0;
    headless.platform().setRenderHook([&] {
        renderer.render(headless.stage());
        ++renders;
    });
    headless.stage().addChild(video);
    struct Case {
        double stageRate;
        int atLeast;
        // The same bounds serve both stage rates. Pictures that waited for a stage tick would give
        // about 5 renders at rate 5, and separate renders for ticks and pictures would give about
        // 55 at rate 30.
        int atMost;
    } cases[] = {{5, 25, 31}, {30, 25, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageRate);
        headless.stage().setFrameRate(c.stageRate);
        stream->play(samplePath("pattern.mp4"));
        headless.advance(100);
        renders = 0;
        headless.advance(1000);
        EXPECT_GE(renders, c.atLeast);
        EXPECT_LE(renders, c.atMost);
        stream->close();
    }
}

TEST_F(VideoTest, AttachingAnotherStreamOrNoneLeavesTheOldOneAlone) {
    stream->play(samplePath("clip.mp4"));
    headless.advance(300);
    auto held = video->frame();
    ASSERT_TRUE(held);
    video->attachStream(nullptr);
    headless.advance(500);
    // The first stream was not paused, yet the detached video keeps the picture it had.
    EXPECT_EQ(video->frame(), held);

    auto other = std::make_shared<VideoStream>(headless.loop());
    video->attachStream(other);
    other->play(samplePath("pattern.mp4"));
    headless.advance(200);
    ASSERT_TRUE(video->frame());
    EXPECT_EQ(video->frame(), other->currentFrame());
    // Both streams have been played, so this shows that the video follows the newly attached one.
    EXPECT_NE(video->frame(), stream->currentFrame());
}

}  // namespace
}  // namespace platform::testing
