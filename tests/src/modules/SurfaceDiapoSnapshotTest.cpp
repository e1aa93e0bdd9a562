#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlideFixture.h"
#include "platform/render/Snapshot.h"

namespace modules {
namespace {

using testing::animation;

// A handset of 320 x 480 at ratio 1 with the slide container under a 44-pixel header.
class SurfaceDiapoSnapshotTest : public testing::SlideFixture {
  protected:
    void SetUp() override { make("handset", 320, 480, 1); }
    void expectStage(const std::string& name) {
        auto result =
            platform::Snapshot::compareStage(h.stage(), std::string(ROADCODE_TEST_DATA) + "/" + name);
        EXPECT_TRUE(result.ok) << result.message;
    }
};

TEST_F(SurfaceDiapoSnapshotTest, PictureSlide) {
    // A road with its centre line and a car, drawn smaller than its stage on the left: the black
    // ground shows there.
    const std::string scene =
        "<rect x=\"100\" width=\"700\" height=\"400\" fill=\"#7EC8E3\"/>"
        "<rect x=\"100\" y=\"220\" width=\"700\" height=\"180\" fill=\"#555555\"/>"
        "<rect x=\"120\" y=\"300\" width=\"660\" height=\"12\" fill=\"#FFFFFF\"/>"
        "<rect x=\"380\" y=\"240\" width=\"160\" height=\"50\" rx=\"10\" fill=\"#D32E32\"/>";
    ASSERT_TRUE(surface->showClip(load(animation(800, 400, 1, 25, scene)), false));
    expectStage("slide-picture.png");
}

TEST_F(SurfaceDiapoSnapshotTest, VideoSlideAndItsClapperboard) {
    // The intro of a question video: the clapperboard on black over the slide's view.
    ASSERT_TRUE(surface->showClip(std::make_shared<platform::Loader>(), true, 1, voice(500), true, "q.mp4",
                                  800, true));
    expectStage("slide-clapperboard.png");
    // Once the clapperboard has faded the video shows beneath the surface (blue in its second
    // second), the black band under its view.
    advance(2700);
    expectStage("slide-video.png");
}

}  // namespace
}  // namespace modules
