/*
 * Renders a stage with a video plane beneath it and judges the result by single pixels and by the
 * number of renders. The fixture attaches a stream to the plane and draws from the platform's
 * render hook. A test plays a clip, advances the headless clock, then reads pixels or the render
 * count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MediaFixture.h"
#include "platform/display/Shape.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/StageVideo.h"
#include "platform/media/VideoStream.h"
#include "platform/render/Renderer.h"
#include "platform/testing/Headless.h"

namespace platform::testing {
namespace {

class StageVideoTest : public ::testing::Test {
  protected:
    StageVideoTest() {
        AudioMixer::setCurrent(mixer.get());
        headless.stage().addVideoPlane(plane);
        // The hook draws and counts; pixel() draws as well but leaves the count alone.
        headless.platform().setRenderHook([this] {
            renderer.render(headless.stage());
            ++renders;
        });
        plane->attachStream(stream);
    }
    // Runs before the members are destroyed, so the mixer is no longer current by the time it
    // goes.
    ~StageVideoTest() override { AudioMixer::setCurrent(nullptr); }

    uint32_t pixel(int x, int y) {
        renderer.render(headless.stage());
        return renderer.image()->getPixel(x, y);
    }
    static bool reddish(uint32_t rgb) {
        return (rgb >> 16) > 200 && ((rgb >> 8) & 0xFF) < 60 && (rgb & 0xFF) < 60;
    }
    static bool bluish(uint32_t rgb) { return (rgb & 0xFF) > 200 && (rgb >> 16) < 60; }

    // Declared first because the mixer and the stream are built on its loop.
    Headless headless{320, 200, 30};
    std::unique_ptr<AudioMixer> mixer = AudioMixer::create(headless.loop());
    Renderer renderer;
    int renders = 0;
    std::shared_ptr<VideoStream> stream = std::make_shared<VideoStream>(headless.loop());
    StageVideoPtr plane = std::make_shared<StageVideo>();
};

TEST_F(StageVideoTest, ShowsTheStreamInItsViewportBeneathTheStageUntilCleared) {
    ASSERT_TRUE(plane->setViewPort({0, 100, 160, 90}));
    auto cover = std::make_shared<Shape>();
    cover->graphics().beginFill(0x00FF00);
    // Covers x 80 to 160, the right half of the viewport: x = 120 is green and x = 40 shows the
    // video.
    cover->graphics().drawRect(80, 100, 80, 90);
    headless.stage().addChild(cover);
    stream->play(samplePath("clip.mp4"));
    headless.advance(500);
    EXPECT_EQ(plane->videoWidth(), 320);
    EXPECT_PRED1(reddish, pixel(40, 145));
    EXPECT_EQ(pixel(120, 145), 0x00FF00u) << "the stage's drawing lies over the plane";
    EXPECT_EQ(pixel(40, 50), 0xFFFFFFu) << "outside the viewport";
    headless.advance(1000);
    EXPECT_PRED1(bluish, pixel(40, 145));

    // Detached, it keeps its last picture; cleared, it shows nothing.
    plane->attachStream(nullptr);
    stream->close();
    EXPECT_PRED1(bluish, pixel(40, 145));
    plane->clear();
    EXPECT_EQ(pixel(40, 145), 0xFFFFFFu);
}

TEST_F(StageVideoTest, ItsPicturesComeAtTheVideosRateWhateverTheStageRate) {
    ASSERT_TRUE(plane->setViewPort({0, 0, 320, 180}));
    for (double stageRate : {5.0, 30.0}) {
        SCOPED_TRACE(stageRate);
        headless.stage().setFrameRate(stageRate);
        stream->play(samplePath("pattern.mp4"));
        headless.advance(100);
        // Leaves the start-up renders out of the count. Stage ticks alone would give about 5 at
        // the lower rate, far below 25.
        renders = 0;
        headless.advance(1000);
        EXPECT_GE(renders, 25);
        EXPECT_LE(renders, 31);
        stream->close();
    }
}

}  // namespace
}  // namespace platform::testing
