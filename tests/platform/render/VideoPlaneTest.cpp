/*
 * Renders a 60 by 60 scene with a single-colour video plane and reads pixels back to check
 * stacking, partial redraws and viewport validation. The fixture attaches the plane to the stage,
 * but it paints nothing visible until a test gives it a viewport. Changes to the picture or
 * viewport show up in the pixels only after the next render, so each step changes something,
 * renders and then reads.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "RenderScene.h"
#include "platform/display/VideoPlane.h"
#include "platform/render/RenderContext.h"

namespace platform {
namespace {

using testing::rectShape;
using testing::RenderScene;

constexpr uint32_t kWhite = 0xFFFFFF;

// A plane whose picture is one colour, changed at will.
class SolidPlane : public VideoPlane {
  public:
    // Storing the colour alone would not schedule a redraw; pictureChanged() reports the new
    // picture, and the next render then calls paint() again.
    void show(uint32_t rgb) {
        _rgb = rgb;
        pictureChanged();
    }
    // Fills exactly the viewport, so a pixel of the plane's colour outside it would point to wrong
    // placement or clearing.
    void paint(RenderContext& context) const override {
        const Rectangle& r = viewPort();
        context.setSourceColor(_rgb, 1);
        cairo_rectangle(context.cairo(), r.x, r.y, r.width, r.height);
        cairo_fill(context.cairo());
    }

  private:
    uint32_t _rgb = 0xFF0000;
};

class VideoPlaneTest : public ::testing::Test {
  protected:
    // The members are already built when this body runs, so both the scene and the plane exist
    // here.
    VideoPlaneTest() { scene.stage->addVideoPlane(plane); }

    RenderScene scene{60, 60};
    std::shared_ptr<SolidPlane> plane = std::make_shared<SolidPlane>();
};

TEST_F(VideoPlaneTest, ShowsBeneathTheStageWhereNothingIsDrawnOverIt) {
    ASSERT_TRUE(plane->setViewPort({10, 10, 40, 20}));
    scene.stage->addChild(rectShape(30, 0, 30, 60, 0x0000FF));
    // Spans x 0 to 20 and overlaps the plane from x 10. Half green over red gives about 0.5 * 255
    // = 128 in both channels at (15, 20).
    scene.stage->addChild(rectShape(0, 0, 20, 60, 0x00FF00, 0.5));
    scene.render();
    EXPECT_EQ(scene.pixel(25, 20), 0xFF0000u) << "bare plane";
    EXPECT_EQ(scene.pixel(40, 20), 0x0000FFu) << "covered by an opaque drawing";
    // Seen through a half-transparent green drawing.
    EXPECT_NEAR(testing::red(scene.pixel(15, 20)), 128, 2);
    EXPECT_NEAR(testing::green(scene.pixel(15, 20)), 128, 2);
    EXPECT_EQ(scene.pixel(25, 40), kWhite) << "outside its viewport";
    EXPECT_EQ(scene.stage->numChildren(), 2) << "a plane is no child of the stage";
}

TEST_F(VideoPlaneTest, NewPicturesAndMovesRedrawTheirAreaOnly) {
    ASSERT_TRUE(plane->setViewPort({0, 0, 20, 20}));
    scene.stage->addChild(rectShape(40, 40, 20, 20, 0x0000FF));
    scene.render();
    // The render before this one used up the initial damage, so a second one without changes must
    // draw nothing.
    EXPECT_FALSE(scene.render().drew) << "nothing changed";

    plane->show(0x00FF00);
    RenderStats stats = scene.render();
    EXPECT_TRUE(stats.drew);
    EXPECT_FALSE(stats.fullRedraw);
    // The plane ends at x 20; the bound leaves 2 pixels of margin yet stays far from the blue
    // square at x 40.
    EXPECT_LE(stats.damage.right(), 22);
    EXPECT_EQ(scene.pixel(10, 10), 0x00FF00u);

    // The move from x 0..20 to x 30..50 has to damage both places, or the old picture would remain
    // at (10, 10).
    ASSERT_TRUE(plane->setViewPort({30, 0, 20, 20}));
    scene.render();
    EXPECT_EQ(scene.pixel(10, 10), kWhite) << "the old place is cleared";
    EXPECT_EQ(scene.pixel(40, 10), 0x00FF00u);
    EXPECT_EQ(scene.pixel(50, 50), 0x0000FFu);

    ASSERT_TRUE(plane->setViewPort({}));
    scene.render();
    EXPECT_EQ(scene.pixel(40, 10), kWhite) << "an empty viewport shows nothing";
}

TEST_F(VideoPlaneTest, ABadViewportIsRefusedAndThePlaneStaysPut) {
    ASSERT_TRUE(plane->setViewPort({5, 5, 10, 10}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One case each for a value that is not a number, a negative width and an absurdly large
    // height. After each refusal the earlier viewport must still be in force.
    for (const Rectangle& bad :
         {Rectangle{nan, 0, 10, 10}, Rectangle{0, 0, -1, 10}, Rectangle{0, 0, 10, 1e12}}) {
        EXPECT_FALSE(plane->setViewPort(bad));
        EXPECT_EQ(plane->viewPort(), (Rectangle{5, 5, 10, 10}));
    }
}

}  // namespace
}  // namespace platform
