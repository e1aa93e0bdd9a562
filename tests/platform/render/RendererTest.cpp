/*
 * Draws small scenes with Renderer and checks the pixels and the statistics of each frame. Many
 * tests change something in a scene, render again, and compare the result with a picture that
 * Renderer::renderObject draws from nothing, within a stated difference per channel. Others read
 * single pixels, or counters that tell how much was painted and whether a kept picture was used.
 * The order of calls matters: render() takes in what changed since the call before, so an early
 * render sets the baseline and later ones measure single steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RenderScene.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"

namespace platform {
namespace {

using testing::blue;
using testing::green;
using testing::rectShape;
using testing::red;
using testing::RenderScene;

// Without alpha, as RenderScene::pixel returns colours.
constexpr uint32_t kWhite = 0xFFFFFF;

// A fresh drawing of a stage of its own that `build` fills.
std::shared_ptr<BitmapData> freshDrawing(int width, int height, const std::function<void(Stage&)>& build) {
    // The scene's own renderer is not used here: the static renderObject draws the tree, so
    // nothing kept by the renderer under test can reach the result.
    RenderScene other(width, height);
    build(*other.stage);
    return Renderer::renderObject(*other.stage, width, height);
}

TEST(Renderer, ContainerAlphaCompositesItsSubtreeAsOneLayer) {
    RenderScene scene;
    auto group = std::make_shared<Sprite>();
    group->addChild(rectShape(0, 0, 20, 20, 0xFF0000));
    group->addChild(rectShape(10, 10, 20, 20, 0xFF0000));
    // Red at one half over white leaves green at about 128. Were the squares blended one after the
    // other, their overlap from 10 to 20 would fall to about 64.
    group->setAlpha(0.5);
    scene.stage->addChild(group);
    scene.render();
    EXPECT_EQ(scene.pixel(15, 15), scene.pixel(5, 5)) << "the overlap is not darker";
    EXPECT_NEAR(green(scene.pixel(5, 5)), 128, 2);
    EXPECT_EQ(scene.pixel(35, 35), kWhite);
}

TEST(Renderer, ColorTransforms) {
    struct Case {
        const char* name;
        bool onContainer;
        std::function<ColorTransform()> make;
        uint32_t inside;
    };
    auto tint = [] {
        ColorTransform ct;
        ct.setColor(0x00FF00);
        return ct;
    };
    // Offsets clamp at zero: 0xFF0034 less 25 gives 255 - 25 = 0xE6, 0 stays 0, and 0x34 = 52
    // becomes 27 = 0x1B.
    auto darken = [] {
        ColorTransform ct;
        ct.redOffset = ct.greenOffset = ct.blueOffset = -25;
        return ct;
    };
    // Half of 255 is 127.5, which is expected to round up to 0x80, while green and blue stay as
    // they are.
    auto halfRed = [] {
        ColorTransform ct;
        ct.redMultiplier = 0.5;
        return ct;
    };
    std::vector<Case> cases = {
        {"tint on a shape", false, tint, 0x00FF00},
        {"tint on a container", true, tint, 0x00FF00},
        {"offsets on a shape", false, darken, 0xE6001B},
        {"offsets on a container", true, darken, 0xE6001B},
        {"multiplier on a shape", false, halfRed, 0x800034},
        {"multiplier on a container", true, halfRed, 0x800034},
    };
    for (const Case& c : cases) {
        RenderScene scene;
        auto circle = std::make_shared<Shape>();
        circle->graphics().beginFill(0xFF0034);
        circle->graphics().drawCircle(20, 20, 15);
        std::shared_ptr<DisplayObject> target = circle;
        // The same transform has to give the same colour whether it sits on the shape itself or
        // reaches it through a parent.
        if (c.onContainer) {
            auto box = std::make_shared<Sprite>();
            box->addChild(circle);
            target = box;
        }
        target->setColorTransform(c.make());
        scene.stage->addChild(target);
        scene.render();
        EXPECT_EQ(scene.pixel(20, 20), c.inside) << c.name;
        EXPECT_EQ(scene.pixel(1, 1), kWhite) << c.name << ": empty space keeps its colour";
        if (c.make().redMultiplier == 0) {
            // A tint keeps the coverage of antialiased edges: no trace of the old red there.
            uint32_t edge = scene.pixel(20, 5);
            // The circle's top is at 20 - 15 = 5, so this pixel is partly covered. Green over
            // white lowers red and blue alike; a remainder of 0xFF0034 would leave more red than
            // blue.
            EXPECT_NE(edge, kWhite) << c.name;
            EXPECT_EQ(red(edge), blue(edge)) << c.name;
        }
    }
}

TEST(Renderer, MasksClipByTheirFilledAreaAndAreNotDrawn) {
    // A mask works whether or not it is in the display list. Both runs expect the same picture,
    // with the mask's own position of 20, 20 applied.
    for (bool maskOnStage : {true, false}) {
        RenderScene scene;
        auto content = rectShape(0, 0, 40, 40, 0xFF0000);
        auto mask = std::make_shared<Shape>();
        mask->graphics().beginFill(0x0000FF, 0.1);  // the mask's colour and alpha play no part
        mask->graphics().drawCircle(0, 0, 10);
        mask->setX(20);
        mask->setY(20);
        if (maskOnStage) {
            scene.stage->addChild(mask);
        }
        scene.stage->addChild(content);
        content->setMask(mask);
        scene.render();
        EXPECT_EQ(scene.pixel(20, 20), 0xFF0000u);
        EXPECT_EQ(scene.pixel(2, 2), kWhite);
        // The mask reaches from y = 10 to y = 30 in this column, so y = 6 lies outside it although
        // the content covers it.
        EXPECT_EQ(scene.pixel(20, 6), kWhite);
        // Red over white keeps green and blue equal at every coverage, antialiased edges included.
        // A trace of the blue mask would break that equality.
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(blue(scene.pixel(x, y)), green(scene.pixel(x, y)))
                    << "mask drawn at " << x << "," << y;
            }
        }
    }
}

TEST(Renderer, ScrollRectClipsAndScrolls) {
    RenderScene scene;
    auto view = std::make_shared<Sprite>();
    view->addChild(rectShape(10, 10, 10, 10, 0x0000FF));
    // Local 5 moves to the view's origin, so the square from 10 to 20 appears at 5 to 15 and is
    // cut at 10. With the view at x = 20 it fills 25 to 30 on the stage.
    view->setScrollRect(Rectangle{5, 5, 10, 10});
    view->setX(20);
    scene.stage->addChild(view);
    scene.render();
    EXPECT_EQ(scene.pixel(27, 7), 0x0000FFu) << "local 12,12 lands at 20 + 12 - 5";
    EXPECT_EQ(scene.pixel(24, 4), kWhite);
    EXPECT_EQ(scene.pixel(31, 7), kWhite) << "clipped at the rectangle's width";
    EXPECT_NEAR(view->width(), 10, 1e-9);
}

TEST(Renderer, InvisibleAndTransparentObjectsAreNotDrawn) {
    RenderScene scene;
    auto hidden = rectShape(0, 0, 20, 20, 0xFF0000);
    hidden->setVisible(false);
    auto clear = rectShape(20, 0, 20, 20, 0xFF0000);
    clear->setAlpha(0);
    auto flat = rectShape(0, 20, 20, 20, 0xFF0000);
    // A scale of zero makes a matrix that has no inverse, which Cairo refuses as a transform, so
    // such an object has to be passed over before drawing.
    flat->setScaleY(0);
    for (const auto& s : {hidden, clear, flat}) {
        scene.stage->addChild(s);
    }
    scene.render();
    // The shapes are 20 pixels wide and high, so looking at every third pixel cannot miss one of
    // them.
    for (int y = 0; y < 40; y += 3) {
        for (int x = 0; x < 40; x += 3) {
            ASSERT_EQ(scene.pixel(x, y), kWhite) << x << "," << y;
        }
    }
}

TEST(Renderer, NothingChangedDrawsNothing) {
    RenderScene scene;
    scene.stage->addChild(rectShape(0, 0, 10, 10, 0xFF0000));
    EXPECT_TRUE(scene.render().drew);
    RenderStats second = scene.render();
    EXPECT_FALSE(second.drew);
    EXPECT_EQ(second.objectsPainted, 0);
    EXPECT_EQ(scene.renderer.framesSkipped(), 1);
    EXPECT_EQ(scene.renderer.framesDrawn(), 1);

    // A change nobody can see draws nothing either.
    auto hidden = rectShape(0, 0, 10, 10, 0x00FF00);
    hidden->setVisible(false);
    scene.stage->addChild(hidden);
    // Takes in the adding of the hidden shape, so that the next render has only its move to judge.
    scene.render();
    hidden->setX(5);
    EXPECT_FALSE(scene.render().drew);
}

// Every incremental frame must match a frame drawn from nothing.
TEST(Renderer, DamagedFramesMatchFullRedraws) {
    RenderScene scene(120, 90);
    auto a = rectShape(0, 0, 16, 16, 0xE74C3C);
    a->setX(10);
    a->setY(10);
    auto group = std::make_shared<Sprite>();
    group->addChild(rectShape(0, 0, 30, 20, 0x3498DB));
    group->addChild(rectShape(15, 10, 30, 20, 0x2ECC71));
    group->setX(50);
    group->setY(5);
    group->setAlpha(0.6);
    auto masked = rectShape(0, 0, 40, 40, 0x9B59B6);
    masked->setY(45);
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    // The mask stands at 0, 0, so these are stage coordinates. The circle from y = 53 to 77 lies
    // inside the masked square, which spans 45 to 85.
    mask->graphics().drawCircle(20, 65, 12);
    masked->setMask(mask);
    auto cached = std::make_shared<Sprite>();
    auto cachedChild = rectShape(0, 0, 20, 20, 0xF39C12);
    cached->addChild(cachedChild);
    cached->addChild(rectShape(5, 5, 10, 10, 0x34495E));
    cached->setCacheAsBitmap(true);
    // The later move to 80.75 changes the fraction as well as the whole pixels, so shifting the
    // kept picture by whole pixels would not be enough to match.
    cached->setX(70.25);
    cached->setY(50);
    // Held outside the Bitmap so that a later step can write into the data directly, with no call
    // on the display object that shows it.
    auto pixels = BitmapData::create(6, 6, true, 0xFF1ABC9C).value();
    auto bitmap = std::make_shared<Bitmap>(pixels);
    bitmap->setX(100);
    bitmap->setY(70);
    for (const auto& child : std::vector<DisplayObjectPtr>{a, group, masked, mask, cached, bitmap}) {
        scene.stage->addChild(child);
    }
    scene.render();

    struct Step {
        const char* name;
        std::function<void()> change;
        // Whether the whole frame must be redrawn. Here only the change of quality asks for it, as
        // it affects the edges of everything drawn.
        bool full;
    };
    // The steps build on one another: each starts from the scene the one before left, and the
    // group can only be added back after it was removed. A new step changes the starting point of
    // those behind it.
    std::vector<Step> steps = {
        {"move a shape", [&] { a->setX(30); }, false},
        {"recolour a shape",
         [&] {
             a->graphics().clear();
             a->graphics().beginFill(0x1F1F1F);
             a->graphics().drawRect(0, 0, 16, 16);
         },
         false},
        {"fade a group", [&] { group->setAlpha(0.3); }, false},
        {"move a child inside a group", [&] { group->getChildAt(1)->setY(-5); }, false},
        {"move the mask", [&] { mask->setX(10); }, false},
        {"change inside a cached picture", [&] { cachedChild->setAlpha(0.5); }, false},
        {"move a cached picture", [&] { cached->setX(80.75); }, false},
        {"write into a shown bitmap",
         [&] {
             pixels->fillRect({0, 0, 3, 3}, 0xFFFF0000);
         },
         false},
        {"hide a shape", [&] { a->setVisible(false); }, false},
        {"remove a group", [&] { scene.stage->removeChild(group); }, false},
        {"add it back", [&] { scene.stage->addChildAt(group, 0); }, false},
        {"tint a group",
         [&] {
             ColorTransform ct;
             ct.setColor(0x123456);
             group->setColorTransform(ct);
         },
         false},
        {"change the quality", [&] { scene.stage->setQuality(StageQuality::Low); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        RenderStats stats = scene.render();
        EXPECT_TRUE(stats.drew) << step.name;
        EXPECT_EQ(stats.fullRedraw, step.full) << step.name;
        // Uses the stage's current quality, because the last step lowers it and edges drawn at
        // another quality would not match.
        auto fresh = Renderer::renderObject(*scene.stage, 120, 90, {}, kWhite, scene.stage->quality());
        EXPECT_LE(testing::largestDifference(*fresh, *scene.renderer.image()), 1) << step.name;
    }
}

// Large damage is drawn in bands on several threads. Band edges are invisible: translucent fills
// and strokes, groups with alpha and tints, masks, scaled bitmaps and cached pictures that cross
// them come out exactly as drawn in one piece. Pixman steps gradients and smoothed scaling along
// runs of pixels that Cairo groups by the clip, so those may differ by a level or two, within
// what a snapshot allows.
TEST(Renderer, BandsDrawTheSamePictureAsOnePiece) {
    for (bool stepped : {false, true}) {
        // Two equal scenes, one drawn with four threads and one with a single thread. The second
        // is the reference for the first.
        RenderScene banded(600, 700), single(600, 700);
        banded.renderer.setThreads(4);
        banded.renderer.setAlwaysBands(true);
        single.renderer.setThreads(1);
        // Both scenes show this one BitmapData, so the source pixels cannot be a cause of
        // differences.
        auto pixels = BitmapData::create(7, 5, true, 0xFF1ABC9C).value();
        pixels->fillRect({2, 1, 3, 3}, 0x80FF0000);
        std::vector<DisplayObjectPtr> movers;
        for (RenderScene* scene : {&banded, &single}) {
            auto disc = std::make_shared<Shape>();
            disc->graphics().lineStyle(7, 0x2C3E50);
            if (stepped) {
                disc->graphics().beginGradientFill(GradientType::Radial, {0xE74C3C, 0x3498DB}, {1, 0.6},
                                                   {0, 255}, Matrix::scaling(0.3, 0.4));
            } else {
                disc->graphics().beginFill(0xE74C3C, 0.6);
            }
            disc->graphics().drawCircle(0, 0, 260);
            disc->setX(300.3);
            disc->setY(350.6);
            disc->setRotation(17);
            auto group = std::make_shared<Sprite>();
            group->addChild(rectShape(0, 0, 300, 200, 0x2ECC71));
            group->addChild(rectShape(100, 90, 300, 260, 0x9B59B6, 0.7));
            group->setAlpha(0.6);
            ColorTransform tint;
            tint.redOffset = 40;
            group->setColorTransform(tint);
            group->setY(100.5);
            auto masked = rectShape(0, 0, 500, 500, 0xF39C12);
            auto mask = std::make_shared<Shape>();
            mask->graphics().beginFill(0);
            mask->graphics().drawEllipse(40, 80, 420, 520);
            masked->setMask(mask);
            auto bitmap = std::make_shared<Bitmap>(pixels);
            bitmap->setSmoothing(stepped);
            // Scaled to about 429 by 468 pixels, so the bitmap spreads over a large part of the
            // frame.
            bitmap->setScaleX(61.3);
            bitmap->setScaleY(93.7);
            bitmap->setX(150.2);
            auto cached = std::make_shared<Sprite>();
            cached->addChild(rectShape(0, 0, 200, 400, 0x34495E));
            cached->addChild(rectShape(20, 20, 160, 360, 0xECF0F1, 0.5));
            cached->setCacheAsBitmap(true);
            cached->setX(380);
            cached->setY(150);
            for (const auto& child :
                 std::vector<DisplayObjectPtr>{masked, mask, bitmap, group, disc, cached}) {
                scene->stage->addChild(child);
            }
            // One disc from each scene. They get the same moves below, so the two scenes stay
            // equal from frame to frame.
            movers.push_back(disc);
        }
        for (int step = 0; step < 3; ++step) {
            RenderStats a = banded.render();
            RenderStats b = single.render();
            // Both renderers must choose the same kind of frame, otherwise the comparison would
            // set a full drawing against a partial one.
            EXPECT_EQ(a.fullRedraw, b.fullRedraw);
            // Solid fills must match exactly. Only the run with a gradient and smoothing may
            // differ, by two levels at most.
            EXPECT_LE(testing::largestDifference(*banded.renderer.image(), *single.renderer.image()),
                      stepped ? 2 : 0)
                << "step " << step << (stepped ? ", gradient and smoothing" : "");
            // A partial frame: the disc moves and turns.
            for (const auto& disc : movers) {
                disc->setX(disc->x() + 23.7);
                disc->setRotation(disc->rotation() + 5);
            }
        }
    }
}

// What lies under an opaque rectangle that fills the whole redrawn area is not drawn, and the
// picture is the one drawn with everything.
TEST(Renderer, WhatAnOpaqueRectangleHidesIsNotDrawn) {
    struct Case {
        const char* name;
        std::function<DisplayObjectPtr()> make;
        // Counts objects and containers, and is what shows that hidden drawing was really skipped;
        // the pixels alone would be the same either way.
        int painted;
    };
    auto cover = [](double x, double y, double w, double h) { return rectShape(x, y, w, h, 0x34495E); };
    // Moved by -5, the cover spans -5 to 95 and still fills the 80 by 60 stage. The container's
    // own red square lies under its child, and the container still counts as painted.
    auto inPlainContainer = [&] {
        auto box = std::make_shared<Sprite>();
        box->graphics().beginFill(0xFF0000);
        box->graphics().drawRect(0, 0, 10, 10);
        box->addChild(cover(0, 0, 100, 100));
        box->setX(-5);
        return box;
    };
    // At 0.99 the container lets a little of what is beneath through, so the opaque child inside
    // may hide nothing.
    auto translucent = [&] {
        auto box = std::make_shared<Sprite>();
        box->addChild(cover(0, 0, 100, 100));
        box->setAlpha(0.99);
        return box;
    };
    // Lines drawn after the fill only add to it, so the rectangle beneath them still hides
    // everything.
    auto outlined = [&] {
        auto s = cover(0, 0, 100, 100);
        s->graphics().lineStyle(3, 0xF1C40F);
        s->graphics().moveTo(10, 10);
        s->graphics().lineTo(50, 70);
        return s;
    };
    // By the even-odd rule a second rectangle in one fill cuts a hole, here from 20 to 30, so such
    // a fill may not count as a cover.
    auto holed = [&] {
        auto s = std::make_shared<Shape>();
        s->graphics().beginFill(0x34495E);
        s->graphics().drawRect(0, 0, 100, 100);
        s->graphics().drawRect(20, 20, 10, 10);
        return s;
    };
    // 0.999 of 255 is 254.7, which rounds to full alpha in eight bits. The shape beneath must be
    // drawn all the same.
    auto notOpaque = [] { return rectShape(0, 0, 100, 100, 0x34495E, 0.999); };
    // Large enough to cover the stage even when turned by one degree. It is still not treated as a
    // cover, because its sides no longer run along the pixel grid.
    auto turned = [&] {
        auto s = cover(-50, -50, 200, 200);
        s->setRotation(1);
        return s;
    };
    // A layout document's rectangle comes as lines.
    auto lines = [](std::vector<std::pair<double, double>> corners, bool close) {
        // The corners are captured by value, since the factory runs long after the argument is
        // gone. The first corner is the starting point; without closePath the list has to end on
        // that corner again to make a closed rectangle.
        return [corners, close] {
            auto s = std::make_shared<Shape>();
            s->graphics().beginFill(0x34495E);
            s->graphics().moveTo(corners[0].first, corners[0].second);
            for (size_t i = 1; i < corners.size(); ++i) {
                s->graphics().lineTo(corners[i].first, corners[i].second);
            }
            if (close) {
                s->graphics().closePath();
            }
            s->graphics().endFill();
            return DisplayObjectPtr(s);
        };
    };
    // Painted: the stage, the shape beneath unless hidden, the cover (and its container), the
    // shape over it.
    std::vector<Case> cases = {
        {"stage-sized", [&] { return cover(0, 0, 80, 60); }, 3},
        {"larger, in a moved container over its drawing", inPlainContainer, 4},
        {"with lines over it", outlined, 3},
        {"an edge half a pixel in", [&] { return cover(0.5, 0, 80, 60); }, 4},
        {"a pixel short", [&] { return cover(0, 0, 80, 59); }, 4},
        {"in a translucent container", translucent, 5},
        {"a second rectangle in the same fill", holed, 4},
        {"not quite opaque", notOpaque, 4},
        {"turned", turned, 4},
        {"a rectangle drawn with lines and closed", lines({{0, 0}, {80, 0}, {80, 60}, {0, 60}}, true), 3},
        {"a rectangle drawn with lines back to its corner",
         lines({{80, 60}, {0, 60}, {0, 0}, {80, 0}, {80, 60}}, false), 3},
        {"four lines that are not a rectangle", lines({{0, 0}, {80, 0}, {80, 60}, {1, 60}}, true), 4},
        {"a rectangle and one more line",
         lines({{0, 0}, {80, 0}, {80, 60}, {0, 60}, {0, 0}, {40, 30}}, false), 4},
    };
    for (const Case& c : cases) {
        RenderScene scene(80, 60);
        // A colour that none of the shapes uses, so background that shows through is easy to tell
        // apart. The comparison drawing below is given the same one.
        scene.renderer.setBackground(0x27AE60);
        auto beneath = std::make_shared<Shape>();
        beneath->graphics().lineStyle(4, 0xE74C3C, 0.5);
        beneath->graphics().beginFill(0x9B59B6, 0.7);
        beneath->graphics().drawCircle(40, 30, 25);
        scene.stage->addChild(beneath);
        scene.stage->addChild(c.make());
        auto over = std::make_shared<Shape>();
        over->graphics().beginFill(0xECF0F1, 0.6);
        over->graphics().drawEllipse(10.3, 5.7, 50, 30);
        scene.stage->addChild(over);
        // Something else on the pixels first, so that a skipped background would show.
        auto curtain = rectShape(0, 0, 80, 60, 0xE74C3C);
        scene.stage->addChild(curtain);
        scene.render();
        // Removing the curtain damages the whole stage, so the next frame redraws all of it and
        // its count includes every object that is not hidden.
        scene.stage->removeChild(curtain);
        RenderStats stats = scene.render();
        auto everything = Renderer::renderObject(*scene.stage, 80, 60, {}, 0x27AE60);
        EXPECT_EQ(testing::largestDifference(*everything, *scene.renderer.image()), 0) << c.name;
        EXPECT_EQ(stats.objectsPainted, c.painted) << c.name;
    }
}

// A small change under an opaque rectangle that covers it is not drawn at all.
TEST(Renderer, AChangeUnderAnOpaqueRectangleDrawsOnlyWhatCoversIt) {
    RenderScene scene(100, 100);
    auto hidden = rectShape(0, 0, 10, 10, 0xE74C3C, 0.5);
    hidden->setX(40);
    hidden->setY(40);
    scene.stage->addChild(hidden);
    scene.stage->addChild(rectShape(30, 30, 40, 40, 0x2980B9));
    scene.render();
    // The old place at 40 to 50 and the new one at 45.5 to 55.5 both lie within the cover, which
    // spans 30 to 70, so the damaged area is wholly hidden.
    hidden->setX(45.5);
    RenderStats stats = scene.render();
    EXPECT_TRUE(stats.drew);
    EXPECT_EQ(stats.objectsPainted, 2) << "the stage and the cover";
    EXPECT_EQ(scene.pixel(50, 50), 0x2980B9u);
}

// Fills and strokes drawn again come from their kept coverage: the pixels are the same as
// drawn by Cairo, whatever the colour, the whole-pixel offset, the clip or the quality.
TEST(Renderer, ShapesDrawnAgainFromTheirCoverageComeOutTheSame) {
    for (StageQuality quality : {StageQuality::High, StageQuality::Low, StageQuality::Medium}) {
        RenderScene scene(300, 260);
        scene.stage->setQuality(quality);
        scene.renderer.setThreads(1);
        std::vector<std::shared_ptr<Shape>> shapes;
        // Keeps the shapes in the order they were added, since the moves and the recolouring below
        // pick them by index. Index 0 is the background, which stays in place.
        auto add = [&](double x, double y, std::function<void(Graphics&)> draw) {
            auto s = std::make_shared<Shape>();
            draw(s->graphics());
            s->setX(x);
            s->setY(y);
            scene.stage->addChild(s);
            shapes.push_back(s);
            return s;
        };
        add(0, 0, [](Graphics& g) {
            g.beginFill(0xF4F6F7);
            g.drawRect(0, 0, 300, 260);
        });
        // The fractional positions matter: coverage at an edge depends on where it falls within a
        // pixel, so coverage kept for one fraction is wrong for another.
        add(20.25, 15.5, [](Graphics& g) {
            g.lineStyle(2, 0x2C3E50);
            g.beginFill(0x3498DB, 0.9);
            g.drawRoundRect(0, 0, 120, 60, 20);
        });
        add(150.7, 10.1, [](Graphics& g) {
            g.lineStyle(1.5, 0xFFFFFF, 0.8);
            g.beginFill(0xE74C3C);
            g.drawCircle(40, 40, 38);
            g.moveTo(12, 24);
            g.curveTo(24, 40, 36, 24);
        });
        add(30.5, 110.33, [](Graphics& g) {
            g.lineStyle(0, 0x1B4F72);
            g.beginFill(0x27AE60, 0.35);
            g.moveTo(0, 0);
            g.lineTo(120, 10);
            g.curveTo(140, 60, 30, 80);
        });
        auto star = add(200, 150, [](Graphics& g) {
            g.lineStyle(3, 0x8E44AD, 1, false, true, CapsStyle::Square, JointStyle::Miter);
            g.lineDash({9, 4});
            g.beginFill(0xF1C40F);
            g.moveTo(0, -50);
            for (int i = 1; i <= 5; ++i) {
                // Each step turns by 4/5 of pi, or 144 degrees, so the line skips a corner every
                // time and draws a five-pointed star that crosses itself.
                double t = i * 4 * 3.14159265358979 / 5;
                g.lineTo(50 * std::sin(t), -50 * std::cos(t));
            }
        });
        star->setRotation(12);
        auto nonZero = add(40, 200, [](Graphics& g) {
            // The circles overlap between x = 20 and x = 40. With this rule the overlap is filled,
            // where the even-odd rule would leave it empty, so kept coverage has to respect the
            // rule.
            g.setWinding(Winding::NonZero);
            g.beginFill(0x16A085, 0.999);
            g.drawCircle(20, 20, 20);
            g.drawCircle(40, 20, 20);
        });
        nonZero->setScaleX(1.7);
        auto check = [&](const std::string& step) {
            // renderObject draws apart from the scene's renderer, so coverage kept there cannot
            // influence the reference.
            auto direct = Renderer::renderObject(*scene.stage, 300, 260, {}, kWhite, quality);
            EXPECT_EQ(testing::largestDifference(*direct, *scene.renderer.image()), 0) << step;
        };
        for (int frame = 0; frame < 3; ++frame) {
            // Without this the second and third frames would have no change to draw and would be
            // skipped, and nothing would be drawn again from its coverage.
            scene.renderer.invalidateAll();
            scene.render();
            check("full frame " + std::to_string(frame));
        }
        // Shows that coverage was really reused; otherwise the equal pictures above would prove
        // nothing about it.
        EXPECT_GT(scene.renderer.coverageCache().hits(), 0);
        // Moved by whole pixels, and by less, recoloured; the partial frames clip to the damage.
        std::vector<std::pair<double, double>> moves = {{7, -3}, {0.25, 0}, {-7.25, 3}, {40, 11}};
        for (const auto& [dx, dy] : moves) {
            // Moves shapes 1, 3 and 5. The ones in between stay where they are and are redrawn
            // only where the damage touches them, which tests the clipped case.
            for (size_t i = 1; i < shapes.size(); i += 2) {
                shapes[i]->setX(shapes[i]->x() + dx);
                shapes[i]->setY(shapes[i]->y() + dy);
            }
            scene.render();
            check("moved by " + std::to_string(dx) + ", " + std::to_string(dy));
        }
        ColorTransform tint;
        tint.setColor(0xD35400);
        // Shape 2 is the circle with an outline and a curve. All its parts take the one colour, so
        // the same coverage has to serve a new colour.
        shapes[2]->setColorTransform(tint);
        scene.render();
        check("recoloured");
    }
}

TEST(Renderer, DamageCoversOnlyWhatChanged) {
    RenderScene scene(200, 200);
    auto a = rectShape(0, 0, 10, 10, 0xFF0000);
    scene.stage->addChild(a);
    scene.stage->addChild(rectShape(100, 100, 50, 50, 0x00FF00));
    scene.render();
    a->setX(20);
    RenderStats stats = scene.render();
    EXPECT_FALSE(stats.fullRedraw);
    // The shape leaves 0 to 10 and arrives at 20 to 30, so the damage needs to reach only 30
    // across and 10 down. The limits of 34 and 14 leave four pixels of margin.
    EXPECT_LE(stats.damage.right(), 34);
    EXPECT_LE(stats.damage.bottom(), 14);
    // The green square starts at 100, well outside the damage, so it must not be counted.
    EXPECT_EQ(stats.objectsPainted, 2) << "the stage and the moved shape";
}

TEST(Renderer, CachedPicturesAreRedrawnOnlyWhenTheirSubtreeChanges) {
    RenderScene scene(80, 80);
    auto cached = std::make_shared<Sprite>();
    auto inner = std::make_shared<Shape>();
    inner->graphics().lineStyle(3, 0x2C3E50);
    inner->graphics().beginFill(0xE67E22, 0.8);
    inner->graphics().drawCircle(15, 15, 12);
    cached->addChild(inner);
    cached->setRotation(20);
    cached->setX(30.5);
    cached->setY(20);
    auto sibling = rectShape(0, 60, 10, 10, 0x000000);
    scene.stage->addChild(cached);
    scene.stage->addChild(sibling);

    // Drawn before caching is switched on, as the reference for the first cached frame.
    auto uncached = Renderer::renderObject(*scene.stage, 80, 80);
    cached->setCacheAsBitmap(true);
    EXPECT_EQ(scene.render().cacheRenders, 1);
    EXPECT_LE(testing::largestDifference(*uncached, *scene.renderer.image()), 1)
        << "caching does not change the picture";

    struct Step {
        const char* name;
        std::function<void()> change;
        int cacheRenders;
    };
    // A kept picture serves as long as only its place by whole pixels or its alpha changes. From
    // 30.5 to 32.5 the fraction stays one half; from 32.5 to 33 it does not, so edges would fall
    // differently and the picture is drawn anew. Each step continues from the one before.
    std::vector<Step> steps = {
        {"a sibling changes", [&] { sibling->setX(5); }, 0},
        {"moved by whole pixels", [&] { cached->setX(32.5); }, 0},
        {"alpha of the cached object", [&] { cached->setAlpha(0.5); }, 0},
        {"a child changes", [&] { inner->setY(2); }, 1},
        {"moved by half a pixel", [&] { cached->setX(33); }, 1},
        {"rotated", [&] { cached->setRotation(10); }, 1},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(scene.render().cacheRenders, step.cacheRenders) << step.name;
    }
}

// A resize redraws the whole frame: a cached object whose children were laid out for the new
// size in that frame, before the resize (as before a turn on iOS) or after it, is drawn anew,
// not from the picture of its old layout.
TEST(Renderer, AWholeRedrawTakesTheChangesBelowACachedPicture) {
    for (bool changeFirst : {true, false}) {
        RenderScene scene(40, 60);
        auto bar = std::make_shared<Sprite>();
        auto background = rectShape(0, 0, 40, 10, 0x3498DB);
        bar->addChild(background);
        scene.stage->addChild(bar);
        bar->setCacheAsBitmap(true);
        // Makes the kept picture with the bar at its old width of 40, the one that must not be
        // used after the resize.
        scene.render();

        if (changeFirst) {
            background->setWidth(60);
        }
        // Swaps the sides, from 40 by 60 to 60 by 40.
        scene.stage->setScreenSize(60, 40, 0);
        if (!changeFirst) {
            background->setWidth(60);
        }
        RenderStats turned = scene.render();
        EXPECT_TRUE(turned.fullRedraw);
        EXPECT_EQ(turned.cacheRenders, 1) << changeFirst;
        // x = 55 lies beyond the old width of 40, so the stale picture would leave it white.
        EXPECT_EQ(scene.pixel(55, 5), 0x3498DBu) << "the bar spans the new width " << changeFirst;
        auto fresh = Renderer::renderObject(*scene.stage, 60, 40);
        EXPECT_LE(testing::largestDifference(*fresh, *scene.renderer.image()), 1) << changeFirst;
    }
}

// A large container that only moves is drawn into a picture on its first moving frame, then
// composited; a change inside it draws it from its tree again, with the change, and the next
// frame that only moves it makes a new picture; once it stops, the frame is exactly what a fresh
// drawing gives.
TEST(Renderer, MovingSubtreeIsDrawnFromItsPictureUntilItsContentChanges) {
    RenderScene scene(400, 400);
    auto screen = std::make_shared<Sprite>();
    screen->addChild(rectShape(0, 0, 400, 400, 0xECF0F1));
    auto badge = std::make_shared<Shape>();
    badge->graphics().lineStyle(3, 0x2C3E50);
    badge->graphics().beginFill(0xE74C3C);
    badge->graphics().drawCircle(200, 200, 60);
    screen->addChild(badge);
    scene.stage->addChild(screen);
    scene.render();

    // Each call is one frame of movement: the shift and then its render. A render with no shift
    // before it counts as the movement having stopped.
    auto slide = [&](double by) {
        screen->setX(screen->x() + by);
        return scene.render();
    };
    EXPECT_EQ(slide(-20.3).cacheRenders, 1) << "first moving frame: its picture is made";
    EXPECT_EQ(slide(-20.3).cacheRenders, 0) << "then only composited";
    EXPECT_EQ(slide(-20.3).cacheRenders, 0);
    // Three slides give -60.9, which stands at -61, so the badge's centre is now at 139.
    EXPECT_EQ(scene.pixel(139, 200), 0xE74C3Cu);

    // Changes the content in the same frame as the next slide, so the renderer meets a move and a
    // new content at once.
    badge->graphics().clear();
    badge->graphics().beginFill(0x27AE60);
    badge->graphics().drawCircle(200, 200, 60);
    RenderStats changed = slide(-20.3);
    EXPECT_EQ(changed.cacheRenders, 0) << "content changed: drawn from the tree";
    EXPECT_EQ(scene.pixel(119, 200), 0x27AE60u);
    EXPECT_EQ(slide(-20.3).cacheRenders, 1) << "a new picture, with the change";
    EXPECT_EQ(slide(-20.3).cacheRenders, 0);
    // Six slides add up to -121.8, so the centre is near 78 and this pixel lies well inside the
    // radius of 60.
    EXPECT_EQ(scene.pixel(59, 200), 0x27AE60u);

    auto fresh = Renderer::renderObject(*scene.stage, 400, 400);
    // The picture stands at -122 and the exact place is -121.8. That fifth of a pixel is visible
    // at the edges, which proves that the frame did come from the picture.
    EXPECT_GT(testing::largestDifference(*fresh, *scene.renderer.image()), 1)
        << "while moving, the picture stands at the nearest whole pixel";
    // Nothing was changed since the last frame, yet this one must draw to replace the rounded
    // position by the exact one. The call after it has nothing left to do.
    RenderStats stopped = scene.render();
    EXPECT_TRUE(stopped.drew) << "stopped: drawn again from the tree";
    EXPECT_LE(testing::largestDifference(*fresh, *scene.renderer.image()), 1);
    EXPECT_FALSE(scene.render().drew);
}

// A screen sliding in from beyond the stage's edge is drawn into its picture a strip at a time,
// as it comes into view, not whole on its first frame; each frame is what a fresh drawing at the
// picture's whole-pixel offset gives, and once it stops, what a fresh drawing gives.
TEST(Renderer, ASlidingInScreenIsDrawnIntoItsPictureAsItComesIntoView) {
    // Builds the same scene for the renderer under test and for the fresh drawings. It returns the
    // screen so that the caller can move it.
    auto build = [](Stage& stage, double x) {
        stage.addChild(rectShape(0, 0, 400, 300, 0xECF0F1));
        auto screen = std::make_shared<Sprite>();
        screen->addChild(rectShape(0, 0, 400, 300, 0x2980B9));
        for (int i = 0; i < 8; ++i) {
            auto badge = std::make_shared<Shape>();
            badge->graphics().lineStyle(2, 0x2C3E50);
            badge->graphics().beginFill(0xE74C3C, 0.8);
            badge->graphics().drawCircle(25 + i * 50, 150, 20);
            screen->addChild(badge);
        }
        screen->setX(x);
        stage.addChild(screen);
        return screen;
    };
    auto freshAt = [&build](double x) {
        return freshDrawing(400, 300, [&](Stage& stage) { build(stage, x); });
    };
    RenderScene scene(400, 300);
    // Starts exactly at the right edge of the 400 pixel stage, so nothing of the screen is visible
    // in the first frame.
    auto screen = build(*scene.stage, 400);
    scene.render();

    for (int frame = 1; frame <= 6; ++frame) {
        // Every frame brings in about 37 more pixels. The first puts the screen at 362.8, the
        // sixth at 176.8, so it never comes fully into view.
        screen->setX(400 - frame * 37.2);
        RenderStats stats = scene.render();
        EXPECT_EQ(stats.fromPictures, 1) << "frame " << frame;
        EXPECT_EQ(stats.cacheRenders, frame == 1 ? 1 : 0) << "frame " << frame << ": one picture";
        EXPECT_GE(stats.pictureParts, 1) << "frame " << frame << ": the strip now shown drawn into it";
        // The scene holds twelve objects: stage, backdrop, screen, its rectangle and eight badges.
        // A count below ten shows that several badges were left out.
        EXPECT_LT(stats.objectsPainted, 10)
            << "frame " << frame << ": the badges beyond the strip are not drawn";
        // At 362.8 the picture stands at 363, so the reference is drawn at the rounded position,
        // not at the exact one.
        EXPECT_LE(testing::largestDifference(*freshAt(std::round(screen->x())), *scene.renderer.image()), 1)
            << "frame " << frame << ": as drawn at its whole-pixel offset";
    }
    // A render without a move: the screen has stopped and must now be drawn at its exact fraction.
    scene.render();
    EXPECT_LE(testing::largestDifference(*freshAt(screen->x()), *scene.renderer.image()), 1) << "stopped";
}

// Where a sliding screen's picture, or a cached picture beneath it, is opaque, what lies beneath
// is left out of the frame; wherever anything beneath could show through, it is drawn: each
// frame is what a fresh drawing at the picture's whole-pixel offset gives.
TEST(Renderer, WhatASlidingOpaqueScreenHidesIsLeftOutOnlyWhereNothingShowsThrough) {
    struct Case {
        const char* name;
        // The holder is the parent of the screen, the background is the screen's own drawing, and
        // the panel is a child within it. Each value below 1 makes another level translucent, and
        // the width decides how much of the screen is opaque at all.
        double screenAlpha, holderAlpha, backgroundAlpha, backgroundWidth, underAlpha, panelAlpha;
    };
    const std::vector<Case> cases = {
        {"opaque screen", 1, 1, 1, 400, 1, 1},
        {"translucent screen", 0.6, 1, 1, 400, 1, 1},
        {"translucent container above it", 1, 0.6, 1, 400, 1, 1},
        {"translucent background", 1, 1, 0.6, 400, 1, 1},
        {"background narrower than the screen", 1, 1, 1, 300, 1, 1},
        {"translucent cached picture beneath", 0.6, 1, 1, 400, 0.5, 1},
        {"opaque panel in a translucent background", 1, 1, 0.6, 400, 1, 1},
        {"opaque panel in a translucent container", 1, 1, 0.6, 400, 1, 0.5},
    };
    auto build = [](Stage& stage, const Case& c, double x) {
        auto under = std::make_shared<Sprite>();
        under->graphics().beginFill(0xECF0F1, c.underAlpha);
        under->graphics().drawRect(0, 0, 400, 300);
        under->addChild(rectShape(20, 20, 360, 260, 0x27AE60));
        // The lowest layer is a cached picture itself, so it can hide the stage or be hidden by
        // the screen, depending on the alphas.
        under->setCacheAsBitmap(true);
        stage.addChild(under);
        auto holder = std::make_shared<Sprite>();
        holder->setAlpha(c.holderAlpha);
        auto screen = std::make_shared<Sprite>();
        screen->graphics().beginFill(0x2980B9, c.backgroundAlpha);
        screen->graphics().drawRect(0, 0, c.backgroundWidth, 300);
        // Over a translucent background only the panel's own area can hide what is beneath, and
        // only if the panel is opaque too.
        auto panel = std::make_shared<Sprite>();
        panel->addChild(rectShape(50, 50, 200, 150, 0xE74C3C));
        panel->setAlpha(c.panelAlpha);
        screen->addChild(panel);
        screen->setAlpha(c.screenAlpha);
        screen->setX(x);
        holder->addChild(screen);
        stage.addChild(holder);
        return screen;
    };
    for (const Case& c : cases) {
        RenderScene scene(400, 300);
        // The screen covers the stage at first. Each move to the right uncovers a wider strip at
        // the left, where the layer beneath has to appear.
        auto screen = build(*scene.stage, c, 0);
        scene.render();
        for (int frame = 1; frame <= 4; ++frame) {
            screen->setX(frame * 41.3);
            RenderStats stats = scene.render();
            EXPECT_EQ(stats.fromPictures, 1) << c.name;
            // The places 41.3, 82.6, 123.9 and 165.2 are shown at 41, 83, 124 and 165, so the
            // reference is drawn there.
            auto fresh =
                freshDrawing(400, 300, [&](Stage& stage) { build(stage, c, std::round(screen->x())); });
            EXPECT_LE(testing::largestDifference(*fresh, *scene.renderer.image()), 1)
                << c.name << ", frame " << frame;
        }
    }
}

// A screen at rest half a pixel off the grid keeps that half pixel while it slides: its picture
// is drawn at the nearest position with the same fraction, as it was drawn at rest.
TEST(Renderer, ASlidingScreenKeepsTheFractionOfAPixelItStoodAt) {
    auto build = [](Stage& stage, double x) {
        auto screen = std::make_shared<Sprite>();
        screen->addChild(rectShape(0, 0, 300, 300, 0xECF0F1));
        auto badge = std::make_shared<Shape>();
        badge->graphics().beginFill(0xE74C3C);
        badge->graphics().drawCircle(150, 150, 60);
        screen->addChild(badge);
        screen->setX(x);
        stage.addChild(screen);
        return screen;
    };
    auto freshAt = [&build](double x) {
        return freshDrawing(300, 300, [&](Stage& stage) { build(stage, x); });
    };
    RenderScene scene(300, 300);
    auto screen = build(*scene.stage, 10.5);
    scene.render();
    // The new place is -9.8. The nearest position that keeps a half is -9.5, while the nearest
    // whole pixel is -10. The two comparisons below tell these apart.
    screen->setX(10.5 - 20.3);
    EXPECT_EQ(scene.render().fromPictures, 1);
    EXPECT_LE(testing::largestDifference(*freshAt(-9.5), *scene.renderer.image()), 1) << "half a pixel kept";
    EXPECT_GT(testing::largestDifference(*freshAt(-10), *scene.renderer.image()), 1);
}

// A moving screen's picture holds no more than its scroll rectangle shows, however far its
// content reaches beyond it (a strip of icons several screens wide).
TEST(Renderer, AMovingPictureIsNoLargerThanItsScrollRectangle) {
    RenderScene scene(300, 300);
    auto screen = std::make_shared<Sprite>();
    screen->addChild(rectShape(0, 0, 300, 300, 0x2980B9));
    // The last icon starts at 10 + 29 * 60 = 1750, so the content is nearly six times as wide as
    // the scroll rectangle.
    for (int i = 0; i < 30; ++i) {
        screen->addChild(rectShape(10 + i * 60, 10, 40, 40, 0xE74C3C));
    }
    screen->setScrollRect(Rectangle{0, 0, 300, 300});
    scene.stage->addChild(screen);
    scene.render();

    screen->setX(-20.4);
    scene.render();
    // Looks at the second moving frame, when a picture of the screen already exists and only has
    // to be placed again.
    screen->setX(-40.8);
    RenderStats stats = scene.render();
    EXPECT_EQ(stats.fromPictures, 1);
    // Leaves three pixels in each direction for a border around the 300 by 300 rectangle.
    EXPECT_LE(scene.renderer.cachedPicturePixels(), 303u * 303u);
    EXPECT_EQ(scene.pixel(40, 30), 0xE74C3Cu) << "the icon at 70 in the screen, moved by 41";
    EXPECT_EQ(scene.pixel(230, 30), 0xE74C3Cu) << "the icon at 250";
    // At -41 the scroll rectangle ends at 259. Without the clip the icon at 310 would cover 269 to
    // 309 and show here.
    EXPECT_EQ(scene.pixel(270, 30), kWhite) << "the icon at 310 is beyond the scroll rectangle";
}

// A screen with a cached picture that leaves the stage and is dropped takes its picture with it,
// though no frame is drawn in full: screens come and go for hours that way.
TEST(Renderer, APictureGoesWithItsObjectWithoutAFullRedraw) {
    RenderScene scene(100, 100);
    scene.stage->addChild(rectShape(0, 0, 10, 10, 0x2C3E50));
    auto screen = std::make_shared<Sprite>();
    screen->addChild(rectShape(20, 20, 50, 50, 0xE74C3C));
    screen->setCacheAsBitmap(true);
    scene.stage->addChild(screen);
    scene.render();
    EXPECT_EQ(scene.renderer.cachedPictures(), 1u);

    scene.stage->removeChild(screen);
    // Removing it from the stage is not enough, since this pointer still holds the screen. Only
    // now is the object gone, and the next render has to let go of its picture.
    screen.reset();
    RenderStats after = scene.render();
    // Confirms that the picture was dropped in a partial frame and not by a full redraw.
    EXPECT_FALSE(after.fullRedraw);
    EXPECT_EQ(scene.renderer.cachedPictures(), 0u);
    EXPECT_EQ(scene.pixel(40, 40), kWhite);
}

TEST(Renderer, BitmapSnapsToWholePixels) {
    RenderScene scene(20, 10);
    auto data = BitmapData::create(2, 2, false, 0xFF0000FF).value();
    auto snapped = std::make_shared<Bitmap>(data, PixelSnapping::Auto);
    // Rounds to 2, so the two columns of the bitmap fill pixels 2 and 3 exactly and pixel 4 stays
    // white.
    snapped->setX(2.4);
    auto loose = std::make_shared<Bitmap>(data, PixelSnapping::Never, true);
    // Never snapped, the bitmap spans 10.5 to 12.5, so pixel 10 mixes blue with the white behind
    // it.
    loose->setX(10.5);
    scene.stage->addChild(snapped);
    scene.stage->addChild(loose);
    scene.render();
    EXPECT_EQ(scene.pixel(2, 0), 0x0000FFu);
    EXPECT_EQ(scene.pixel(3, 0), 0x0000FFu);
    EXPECT_EQ(scene.pixel(4, 0), kWhite);
    EXPECT_NE(scene.pixel(10, 0), 0x0000FFu) << "half covered";
    EXPECT_NE(scene.pixel(10, 0), kWhite);
}

TEST(Renderer, WritesItsFrameAsPng) {
    RenderScene scene(8, 8);
    scene.stage->addChild(rectShape(0, 0, 4, 4, 0x00FF00));
    scene.render();
    // TempDir ends in a separator, so the name can follow directly.
    std::string path = ::testing::TempDir() + "renderer-frame.png";
    ASSERT_TRUE(scene.renderer.writePng(path).ok());
    auto back = Snapshot::loadPng(path);
    ASSERT_TRUE(back.ok());
    // Read with alpha here, unlike RenderScene::pixel: the drawn corner and the empty background
    // must both be stored opaque.
    EXPECT_EQ((*back)->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ((*back)->getPixel32(6, 6), 0xFFFFFFFFu);
}

TEST(Renderer, CompositeSnapshot) {
    RenderScene scene(160, 100);
    auto layer = std::make_shared<Sprite>();
    layer->addChild(rectShape(5, 5, 40, 40, 0xC0392B));
    auto over = std::make_shared<Shape>();
    over->graphics().beginFill(0x2980B9);
    over->graphics().drawCircle(40, 40, 22);
    layer->addChild(over);
    layer->setAlpha(0.5);
    scene.stage->addChild(layer);

    auto tinted = std::make_shared<Sprite>();
    tinted->graphics().lineStyle(2, 0x000000);
    tinted->graphics().beginFill(0xFFFFFF);
    tinted->graphics().drawRoundRect(0, 0, 40, 30, 10);
    tinted->addChild(rectShape(10, 10, 20, 10, 0x00FF00, 0.5));
    ColorTransform tint;
    // The tint replaces every colour below it, so the black outline, the white fill and the green
    // bar all come out in this one colour.
    tint.setColor(0x8E44AD);
    tinted->setColorTransform(tint);
    tinted->setX(70);
    tinted->setY(8);
    scene.stage->addChild(tinted);

    auto darker = rectShape(0, 0, 40, 30, 0x27AE60);
    ColorTransform dark;
    // Applied to 0x27AE60, which is 39, 174, 96, the offsets give 14, 149, 71 before the alpha of
    // 0.8 blends it with the white behind.
    dark.redOffset = dark.greenOffset = dark.blueOffset = -25;
    dark.alphaMultiplier = 0.8;
    darker->setColorTransform(dark);
    darker->setX(115);
    darker->setY(8);
    scene.stage->addChild(darker);

    auto stripes = std::make_shared<Shape>();
    for (int i = 0; i < 8; ++i) {
        stripes->graphics().beginFill(i % 2 ? 0xF1C40F : 0x34495E);
        stripes->graphics().drawRect(i * 10, 0, 10, 40);
    }
    stripes->setX(10);
    stripes->setY(55);
    auto star = std::make_shared<Shape>();
    star->graphics().beginFill(0);
    star->graphics().moveTo(40, 0);
    star->graphics().lineTo(52, 40);
    star->graphics().lineTo(18, 14);
    star->graphics().lineTo(62, 14);
    star->graphics().lineTo(28, 40);
    // The star is never added to the stage, so it gets the same position as the stripes to line up
    // with them.
    star->setX(10);
    star->setY(55);
    stripes->setMask(star);
    scene.stage->addChild(stripes);

    auto scroller = std::make_shared<Sprite>();
    for (int i = 0; i < 5; ++i) {
        // Even the last row adds only 0x40 to each channel, giving 0x56E0C5, so no channel carries
        // into the next.
        scroller->addChild(rectShape(0, i * 14, 60, 12, 0x16A085 + static_cast<uint32_t>(i) * 0x101010));
    }
    // Shows y = 9 to 43 of the rows. The first keeps its last three pixels and the fourth its
    // first one, and the width of 50 cuts ten pixels off each row.
    scroller->setScrollRect(Rectangle{0, 9, 50, 34});
    scroller->setX(100);
    scroller->setY(55);
    scene.stage->addChild(scroller);

    scene.render();
    // Compares the whole frame with a stored picture, so an intended change in how any of these
    // effects is drawn needs that file renewed as well.
    auto result =
        Snapshot::compare(*scene.renderer.image(), std::string(ROADCODE_TEST_DATA) + "/composite.png");
    EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace platform
