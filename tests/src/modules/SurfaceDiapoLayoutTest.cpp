/*
 * Checks how a slide is fitted to the stage and how far pinches, double taps and drags may take it
 * from that fit. A test calls make with a layout, stage size and ratio, shows a slide, and only
 * then reads the surface or sends touches through h, whose clock is moved on with advance. The
 * table of layouts takes the fitted zoom as the view's width over the 800 of the test picture.
 * MainQcm::refMskY is static state that showing the slide sets, so it is read from the class and
 * not from the surface.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlideFixture.h"
#include "platform/display/Stage.h"

namespace modules {
namespace {

using qcm::MainQcm;
using testing::animation;

class SurfaceDiapoLayoutTest : public testing::SlideFixture {
  protected:
    // Shows an 800 x 400 picture, laid out for the orientation the size gives.
    void showPicture() { ASSERT_TRUE(surface->showClip(load(animation(800, 400, 1, 25)), false)); }
    // The slide's centre on the stage.
    platform::Point slideCentre() {
        auto bounds = surface->displayZone()->getBounds(&h.stage());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // The 200 ms between the taps is short enough for a pair, while 700 ms, tried further down, is
    // too long. Both taps land on the same point, because a movement between them would break the
    // pair.
    void doubleTap(double x, double y) {
        h.tap(x, y);
        h.advance(200);
        h.tap(x, y);
    }
};

// Zoom is the view's width over 800: 640 / 800 = 0.8 in portrait, 1136 / 800 = 1.42 in landscape.
// The view's height is 400 times the zoom, less 20 x ratio in landscape: 568 - 40 = 528. The
// notched handset first gives up 192 at either side, which leaves 2436 - 384 = 2052. refMskY lies
// below the band's top by 98 on the handset at ratio 2, 146 at ratio 3 and 90 on the tablet.
TEST_F(SurfaceDiapoLayoutTest, FitsTheSlideAndPlacesTheBandForEachLayout) {
    struct Case {
        const char* name;
        const char* layout;
        int width, height;
        double ratio;
        bool ios, iphoneX;
        // Expected: zoom, view width and height, holder x, black band y, refMskY.
        double zoom, viewW, viewH, holderX, bandY, refMskY;
    };
    const Case cases[] = {
        {"handset portrait", "handset", 640, 960, 2, false, false, 0.8, 640, 320, 0, 320, 418},
        {"handset landscape", "handset", 1136, 640, 2, false, false, 1.42, 1136, 528, 0, 528, 626},
        {"notched handset landscape", "handset", 2436, 1125, 3, true, true, 2436.0 / 800 - 384.0 / 800, 2052,
         2052.0 / 2 - 60, 192, 2052.0 / 2 - 60, 2052.0 / 2 - 60 + 146},
        // The algorithm holds where the Part's example forgets the landscape's 20 x ratio.
        {"tablet landscape", "tablet", 2048, 1536, 2, true, false, 2.36, 1888, 904, 80, 904, 994},
        {"tablet portrait", "tablet", 1536, 2048, 2, true, false, 1.92, 1536, 768, 0, 768, 858},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.layout, c.width, c.height, c.ratio, c.ios, c.iphoneX);
        showPicture();
        EXPECT_NEAR(surface->zoom(), c.zoom, 1e-9);
        EXPECT_NEAR(surface->viewWidth(), c.viewW, 1e-9);
        EXPECT_NEAR(surface->viewHeight(), c.viewH, 1e-9);
        EXPECT_NEAR(surface->holder()->x(), c.holderX, 1e-9);
        EXPECT_NEAR(surface->blackBand()->y(), c.bandY, 1e-9);
        // The band spans the whole stage even where the view is narrower, as with 2052 out of 2436
        // on the notched handset.
        EXPECT_NEAR(surface->blackBand()->width(), c.width, 1e-6);
        EXPECT_NEAR(MainQcm::refMskY, c.refMskY, 1e-9);
    }
}

TEST_F(SurfaceDiapoLayoutTest, NotchedLandscapeShowsTheSideMasks) {
    make("handset", 2436, 1125, 3, true, true);
    showPicture();
    ASSERT_TRUE(surface->leftMask()->visible());
    EXPECT_DOUBLE_EQ(surface->leftMask()->x(), 0);
    EXPECT_DOUBLE_EQ(surface->leftMask()->width(), 192);
    EXPECT_DOUBLE_EQ(surface->rightMask()->x(), 2436 - 192);
    EXPECT_DOUBLE_EQ(surface->rightMask()->height(), 1125);
    // The stage keeps its size here; passing false for the orientation is enough to take both
    // masks away.
    surface->adaptSurfaceToStage(nullptr, false);
    EXPECT_FALSE(surface->leftMask()->visible());
    EXPECT_FALSE(surface->rightMask()->visible());
}

TEST_F(SurfaceDiapoLayoutTest, HandsetLandscapeCentresANarrowSlideWithEqualMargins) {
    // 1600 x 700 at ratio 1: the view is 900 wide and the slide drawn at 1 x ratio, 800 wide.
    make("handset", 1600, 700, 1);
    showPicture();
    // Measured on the stage, the margins are (1600 - 800) / 2 = 400 at either side.
    auto bounds = surface->displayZone()->getBounds(&h.stage());
    EXPECT_DOUBLE_EQ(bounds.width, 800);
    EXPECT_DOUBLE_EQ(bounds.x, 400);
    // On iOS the slide stays at the view's edge.
    make("handset", 1600, 700, 1, true);
    showPicture();
    EXPECT_DOUBLE_EQ(surface->holder()->x(), 0);
}

TEST_F(SurfaceDiapoLayoutTest, VideoSlideTakesThePlayersNominalHeight) {
    make("handset", 750, 1334, 2);
    // An empty Loader is accepted here because the slide is a video named by its file. The band
    // comes at 750 x 550 / 1280 = 322.265625, and refMskY 98 below it.
    ASSERT_TRUE(surface->showClip(std::make_shared<platform::Loader>(), false, 1, nullptr, true, "q.mp4"));
    ASSERT_TRUE(surface->videoPlayer());
    EXPECT_DOUBLE_EQ(surface->blackBand()->y(), 750 * 550.0 / 1280);
    EXPECT_DOUBLE_EQ(MainQcm::refMskY, 420.265625);
    EXPECT_FALSE(surface->backdrop()->visible());
}

TEST_F(SurfaceDiapoLayoutTest, PinchStaysWithinTheZoomLimits) {
    struct Case {
        const char* layout;
        int width, height;
        double ratio;
        double smin, smax;
    };
    // The factors overshoot the limits: on the handset 0.8 x 4 = 3.2 must stop at 1.6, and the
    // shrinking step must stop at 0.8. The lower limit is the fit itself in both layouts.
    for (const Case& c : {Case{"handset", 640, 960, 2, 0.8, 1.6}, Case{"tablet", 1536, 2048, 2, 1.92, 3}}) {
        SCOPED_TRACE(c.layout);
        make(c.layout, c.width, c.height, c.ratio);
        EXPECT_EQ(h.stage().inputMode(), "gesture");
        showPicture();
        platform::Point centre = slideCentre();
        h.pinch(platform::GesturePhase::Begin, 4, centre.x, centre.y);
        EXPECT_NEAR(surface->zoom(), c.smax, 1e-9);
        h.pinch(platform::GesturePhase::Update, 0.1, centre.x, centre.y);
        EXPECT_NEAR(surface->zoom(), c.smin, 1e-9);
        h.pinch(platform::GesturePhase::End, 1, centre.x, centre.y);
    }
}

TEST_F(SurfaceDiapoLayoutTest, PinchThatStaysAtTheLargestZoomRecentresTheSlide) {
    make("handset", 640, 960, 2);
    showPicture();
    // The first step lands exactly on the limit, 0.8 x 2 = 1.6. The second would give 1.6 x 1.5 =
    // 2.4 and is held there. As the zoom no longer changes, the zone goes to the middle of the 640
    // x 320 view, although the pinch is at 100, 150.
    h.pinch(platform::GesturePhase::Begin, 2, 100, 150);
    h.pinch(platform::GesturePhase::Update, 1.5, 100, 150);
    EXPECT_NEAR(surface->zoom(), 1.6, 1e-9);
    EXPECT_NEAR(surface->displayZone()->x(), 320, 1e-9);
    EXPECT_NEAR(surface->displayZone()->y(), 160, 1e-9);
}

TEST_F(SurfaceDiapoLayoutTest, DoubleTapZoomsInAndBackToTheFit) {
    make("handset", 640, 960, 2);
    showPicture();
    platform::Point centre = slideCentre();
    doubleTap(centre.x, centre.y);
    EXPECT_NEAR(surface->zoom(), 1.6, 1e-9);
    // The pause keeps the next tap from pairing with the last one of the first double tap.
    h.advance(1000);
    doubleTap(centre.x, centre.y);
    EXPECT_NEAR(surface->zoom(), 0.8, 1e-9);
    // A third tap begins a new pair: on its own it changes nothing.
    h.advance(300);
    h.tap(centre.x, centre.y);
    EXPECT_NEAR(surface->zoom(), 0.8, 1e-9);
}

TEST_F(SurfaceDiapoLayoutTest, SlowTapsAndADragBetweenThemMakeNoDoubleTap) {
    make("handset", 640, 960, 2);
    showPicture();
    platform::Point c = slideCentre();
    h.tap(c.x, c.y);
    h.advance(700);
    h.tap(c.x, c.y);
    h.advance(1000);
    EXPECT_NEAR(surface->zoom(), 0.8, 1e-9);
    // These two taps are close enough in time to pair, so only the 30-pixel drag between them can
    // prevent the zoom.
    h.tap(c.x, c.y);
    h.drag(c.x, c.y, c.x + 30, c.y, 100, 3);
    h.tap(c.x, c.y);
    EXPECT_NEAR(surface->zoom(), 0.8, 1e-9);
}

TEST_F(SurfaceDiapoLayoutTest, DragPansWithinTheSlidesEdges) {
    // In landscape the fitted slide is 40 pixels taller than its view: it pans by that much.
    make("handset", 1136, 640, 2);
    showPicture();
    // The zone's origin is the slide's centre. At y = 284 the top edge of the 568-high slide is at
    // 0, and at 528 - 284 = 244 its bottom edge meets the view's. Any start between the two is
    // accepted.
    const double fittedY = surface->displayZone()->y();
    EXPECT_GE(fittedY, 528 - 284);
    EXPECT_LE(fittedY, 284);
    platform::Point c = slideCentre();
    // The drag asks for 200 across and 100 down. y stops at 284, and x stays at 1136 / 2 = 568
    // because the slide is exactly as wide as its view.
    h.drag(c.x, c.y - 100, c.x + 200, c.y, 200, 4);
    EXPECT_DOUBLE_EQ(surface->displayZone()->y(), 284);
    EXPECT_DOUBLE_EQ(surface->displayZone()->x(), 568);
    h.drag(c.x, c.y, c.x, c.y - 300, 200, 4);
    EXPECT_DOUBLE_EQ(surface->displayZone()->y(), 244);
}

}  // namespace
}  // namespace modules
