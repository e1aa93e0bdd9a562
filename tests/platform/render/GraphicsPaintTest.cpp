/*
 * Draws shapes through Graphics and checks the pixels that come out. Most tests put a Shape on the
 * stage of a fresh RenderScene, render it and look at single pixels, white being the untouched
 * background. The winding test asks hitTest() without rendering, and the last two compare a whole
 * picture with a stored one. Expected positions follow from the coordinates in the drawing calls,
 * so a shape and its probes have to be changed together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderScene.h"
#include "platform/render/Snapshot.h"

namespace platform {
namespace {

using testing::RenderScene;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

struct Probe {
    int x, y;
    uint32_t rgb;
};

TEST(GraphicsPaint, FillAndLineRules) {
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
        std::vector<Probe> probes;
    };
    std::vector<Case> cases = {
        {"an open outline closes itself",
         [](Graphics& g) {
             // The missing edge runs from (5, 35) back to (5, 5). The slanted side lies on x + y =
             // 40, so (10, 10) is inside and (30, 30) is not.
             g.beginFill(kRed);
             g.moveTo(5, 5);
             g.lineTo(35, 5);
             g.lineTo(5, 35);
             g.endFill();
         },
         {{10, 10, kRed}, {30, 30, kWhite}}},
        {"overlapping parts of one fill cancel",
         [](Graphics& g) {
             // The squares share 15 to 25 on both axes, and (20, 20) lies in that part; covered
             // twice, it is left empty under the default rule.
             g.beginFill(kRed);
             g.drawRect(5, 5, 20, 20);
             g.drawRect(15, 15, 20, 20);
         },
         {{10, 10, kRed}, {20, 20, kWhite}, {30, 30, kRed}}},
        {"a new beginFill ends the last fill",
         [](Graphics& g) {
             // The triangle is closed by its diagonal when the second fill begins, so (5, 15)
             // below it stays white.
             g.beginFill(kRed);
             g.moveTo(0, 0);
             g.lineTo(20, 0);
             g.lineTo(20, 20);
             g.beginFill(kBlue);
             g.drawRect(25, 25, 10, 10);
         },
         {{15, 5, kRed}, {30, 30, kBlue}, {5, 15, kWhite}}},
        {"nothing is filled after endFill",
         [](Graphics& g) {
             g.beginFill(kRed);
             g.endFill();
             g.drawRect(5, 5, 10, 10);
         },
         {{10, 10, kWhite}}},
        {"circle, ellipse and rounded rectangle",
         [](Graphics& g) {
             // Probes near the corners of the bounding boxes tell round shapes from rectangles:
             // (3, 3) is about 9 from the centre of the circle, beyond its radius of 8.
             g.beginFill(kRed);
             g.drawCircle(10, 10, 8);
             g.beginFill(kBlue);
             g.drawEllipse(22, 2, 16, 8);
             g.beginFill(kGreen);
             g.drawRoundRect(2, 22, 36, 16, 16);
         },
         {{10, 10, kRed},
          {3, 3, kWhite},
          {30, 6, kBlue},
          {22, 2, kWhite},
          {20, 30, kGreen},
          {3, 23, kWhite}}},
        {"a quadratic curve",
         [](Graphics& g) {
             // Half way along, the curve is at y = 30/4 + 0/2 + 30/4 = 15, so at x = 20 row 20 is
             // inside and row 10 is above it, although the control point is at 0.
             g.beginFill(kRed);
             g.moveTo(5, 30);
             g.curveTo(20, 0, 35, 30);
         },
         {{20, 20, kRed}, {20, 10, kWhite}}},
        {"a line alone, and a line over its fill",
         [](Graphics& g) {
             // A width of 4 around y = 5 covers rows 3 to 6, so row 9 is clear. The outline of the
             // rectangle is painted over its fill, which makes (10, 25) blue.
             g.lineStyle(4, kGreen);
             g.moveTo(2, 5);
             g.lineTo(38, 5);
             g.lineStyle(4, kBlue);
             g.beginFill(kRed);
             g.drawRect(10, 15, 20, 20);
         },
         {{20, 5, kGreen}, {20, 9, kWhite}, {10, 25, kBlue}, {20, 25, kRed}}},
        {"closing a fill also draws its closing edge",
         [](Graphics& g) {
             // Two sides are drawn; endFill() adds the third from (30, 30) to (10, 10), and (20,
             // 20) lies on it.
             g.lineStyle(2, kBlue);
             g.beginFill(kRed);
             g.moveTo(10, 10);
             g.lineTo(30, 10);
             g.lineTo(30, 30);
             g.endFill();
         },
         {{20, 20, kBlue}, {27, 15, kRed}}},
        {"non-zero fills a ring drawn inside another the same way",
         [](Graphics& g) {
             // Both squares turn the same way, so the inner part is counted 2 and not 0, and is
             // filled.
             g.beginFill(kRed);
             g.setWinding(Winding::NonZero);
             g.drawRect(5, 5, 30, 30);
             g.drawRect(15, 15, 10, 10);
             g.beginFill(kBlue);
             g.drawRect(36, 0, 4, 4);
         },
         {{20, 20, kRed}, {10, 10, kRed}, {38, 2, kBlue}}},
        {"a dashed line leaves its gaps; an odd list repeats",
         [](Graphics& g) {
             g.lineStyle(4, kGreen, 1, false, true, CapsStyle::None);
             g.lineDash({6, 4}, 2);
             g.moveTo(0, 5);
             g.lineTo(40, 5);
             g.lineStyle(4, kBlue, 1, false, true, CapsStyle::None);
             g.lineDash({5});
             g.moveTo(0, 15);
             g.lineTo(40, 15);
         },
         {{1, 5, kGreen}, {5, 5, kWhite}, {9, 5, kGreen}, {2, 15, kBlue}, {7, 15, kWhite}, {12, 15, kBlue}}},
        {"a bad dash list, or a new line style, draws solid",
         [](Graphics& g) {
             // A negative length and a list that adds up to 0 are ignored. The dash {2, 2} is
             // dropped by the lineStyle() after it: it would have left x = 3 empty, yet the red
             // line is there.
             g.lineStyle(4, kGreen, 1, false, true, CapsStyle::None);
             g.lineDash({5, -1});
             g.moveTo(0, 5);
             g.lineTo(40, 5);
             g.lineStyle(4, kBlue, 1, false, true, CapsStyle::None);
             g.lineDash({0, 0});
             g.moveTo(0, 15);
             g.lineTo(40, 15);
             g.lineDash({2, 2});
             g.lineStyle(4, kRed, 1, false, true, CapsStyle::None);
             g.moveTo(0, 25);
             g.lineTo(40, 25);
         },
         {{7, 5, kGreen}, {7, 15, kBlue}, {3, 25, kRed}}},
    };
    for (const Case& c : cases) {
        RenderScene scene;
        auto shape = std::make_shared<Shape>();
        c.draw(shape->graphics());
        scene.stage->addChild(shape);
        scene.render();
        for (const Probe& p : c.probes) {
            EXPECT_EQ(scene.pixel(p.x, p.y), p.rgb) << c.name << " at " << p.x << "," << p.y;
        }
    }
}

// A ring inside another, drawn the same way: a hole under even-odd, filled under non-zero, in
// the hit area as in the picture.
TEST(GraphicsPaint, WindingDecidesTheHitArea) {
    for (Winding rule : {Winding::EvenOdd, Winding::NonZero}) {
        Graphics g;
        g.beginFill(kRed);
        g.setWinding(rule);
        g.drawRect(0, 0, 30, 30);
        g.drawRect(10, 10, 10, 10);
        EXPECT_TRUE(g.hitTest(5, 5));
        EXPECT_EQ(g.hitTest(15, 15), rule == Winding::NonZero);
    }
}

// Rows of a column that the line darkens.
int coveredRows(const RenderScene& scene, int x) {
    int rows = 0;
    for (int y = 0; y < 40; ++y) {
        // A row that is not pure white counts, even if it is only partly covered, so a line off
        // the pixel grid would count one row too many.
        rows += scene.pixel(x, y) != kWhite;
    }
    return rows;
}

TEST(GraphicsPaint, LineThicknessUnderScale) {
    struct Case {
        double thickness;
        bool scaled;
        int rows;
    };
    // A thickness of 0 gives a line of 1 pixel even at scale 4. Otherwise scaled lines grow with
    // the shape, 3 x 4 = 12, and unscaled ones keep their thickness in pixels.
    for (const Case& c :
         {Case{0, true, 1}, Case{1, true, 4}, Case{1, false, 1}, Case{2, false, 2}, Case{3, true, 12}}) {
        RenderScene scene;
        auto shape = std::make_shared<Shape>();
        shape->graphics().lineStyle(c.thickness, 0, 1, false, c.scaled, CapsStyle::None);
        // Centred on a pixel row at every thickness used here.
        double y = c.rows % 2 ? 5.125 : 5;
        // Times 4, 5.125 is 20.5, the middle of row 20, and 5 is 20, the border between two rows.
        // An even thickness then fills whole rows: 4 covers 18 to 21.
        shape->graphics().moveTo(1, y);
        shape->graphics().lineTo(9, y);
        shape->setScaleX(4);
        shape->setScaleY(4);
        scene.stage->addChild(shape);
        scene.render();
        EXPECT_EQ(coveredRows(scene, 20), c.rows)
            << "thickness " << c.thickness << (c.scaled ? "" : " unscaled");
    }
}

TEST(GraphicsPaint, CapsAndQuality) {
    struct Case {
        CapsStyle caps;
        bool pastTheEnd;
    };
    for (const Case& c :
         {Case{CapsStyle::None, false}, Case{CapsStyle::Square, true}, Case{CapsStyle::Round, true}}) {
        RenderScene scene;
        auto shape = std::make_shared<Shape>();
        shape->graphics().lineStyle(8, kBlue, 1, false, true, c.caps);
        shape->graphics().moveTo(10, 20);
        shape->graphics().lineTo(30, 20);
        scene.stage->addChild(shape);
        scene.render();
        // The line starts at x = 10; half of its thickness of 8 takes a square or round cap to x =
        // 6, so column 7 is painted only with a cap.
        EXPECT_EQ(scene.pixel(7, 20) != kWhite, c.pastTheEnd) << static_cast<int>(c.caps);
    }
    // Low quality draws without antialiasing: only the two pure colours appear.
    for (StageQuality q : {StageQuality::Low, StageQuality::High}) {
        RenderScene scene;
        auto shape = std::make_shared<Shape>();
        shape->graphics().beginFill(kRed);
        shape->graphics().drawCircle(20, 20, 13.3);
        scene.stage->addChild(shape);
        scene.stage->setQuality(q);
        scene.render();
        bool mixed = false;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                uint32_t p = scene.pixel(x, y);
                mixed = mixed || (p != kWhite && p != kRed);
            }
        }
        EXPECT_EQ(mixed, q != StageQuality::Low);
    }
}

TEST(GraphicsPaint, Gradients) {
    RenderScene scene(100, 20);
    auto shape = std::make_shared<Shape>();
    // A box 100 wide starting at x 0: the gradient box maps to it.
    Matrix box{100 / 1638.4, 0, 0, 20 / 1638.4, 50, 10};
    // The matrix shrinks a box 1638.4 wide, centred on 0, to 100 wide and moves its centre to 50:
    // -819.2 x 100 / 1638.4 + 50 = 0. The middle of the ramp is therefore at x = 50, with equal
    // parts of red and blue.
    shape->graphics().beginGradientFill(GradientType::Linear, {kRed, kBlue}, {1, 1}, {0, 255}, box);
    shape->graphics().drawRect(0, 0, 100, 20);
    scene.stage->addChild(shape);
    scene.render();
    using testing::blue;
    using testing::red;
    EXPECT_GT(red(scene.pixel(1, 10)), 240);
    EXPECT_GT(blue(scene.pixel(98, 10)), 240);
    EXPECT_NEAR(red(scene.pixel(50, 10)), 128, 8);
    EXPECT_NEAR(blue(scene.pixel(50, 10)), 128, 8);

    shape->graphics().clear();
    // Both stops are green and only the alpha falls. Red tells how much white shows through: near
    // 0 where green is opaque, 255 where nothing is drawn.
    shape->graphics().beginGradientFill(GradientType::Radial, {kGreen, kGreen}, {1, 0}, {0, 255}, box);
    shape->graphics().drawRect(0, 0, 100, 20);
    scene.render();
    EXPECT_LT(red(scene.pixel(50, 10)), 20) << "opaque at the centre";
    EXPECT_GT(red(scene.pixel(0, 10)), 240) << "transparent at the rim";
}

std::string stored(const char* name) {
    return std::string(ROADCODE_TEST_DATA) + "/" + name;
}

TEST(GraphicsPaint, ShapesSnapshot) {
    RenderScene scene(120, 80);
    auto shape = std::make_shared<Shape>();
    Graphics& g = shape->graphics();
    g.lineStyle(3, 0x223344, 1, false, true, CapsStyle::Round, JointStyle::Miter);
    g.beginFill(0xE84C3D);
    g.drawRoundRect(6, 6, 50, 30, 12);
    g.lineStyle(0, 0x000000);
    g.beginFill(0x2E86DE, 0.7);
    g.drawCircle(45, 35, 18);
    g.lineStyle(2, 0x27AE60, 0.8, false, true, CapsStyle::None, JointStyle::Bevel);
    g.beginFill(0xF1C40F);
    g.moveTo(70, 10);
    g.curveTo(115, 5, 110, 40);
    g.lineTo(75, 40);
    g.endFill();
    g.lineStyle(6, 0x8E44AD, 1, false, true, CapsStyle::Square, JointStyle::Round);
    g.moveTo(12, 70);
    g.lineTo(40, 52);
    g.lineTo(68, 70);
    g.lineStyle();
    g.beginFill(0x16A085);
    g.drawEllipse(78, 48, 36, 24);
    scene.stage->addChild(shape);
    scene.render();
    // The stored picture covers all of the drawing calls above, so a visible change to them needs
    // a new one.
    auto result = Snapshot::compare(*scene.renderer.image(), stored("shapes.png"));
    EXPECT_TRUE(result.ok) << result.message;
}

TEST(GraphicsPaint, GradientsAndBitmapFillSnapshot) {
    RenderScene scene(120, 60);
    auto shape = std::make_shared<Shape>();
    Graphics& g = shape->graphics();
    // The box is 40 wide around x = 20, so the ramp fits the rectangle from 0 to 40 exactly.
    g.beginGradientFill(GradientType::Linear, {0xFF0000, 0xFFFF00, 0x0000FF}, {1, 1, 0.5}, {0, 128, 255},
                        Matrix{40 / 1638.4, 0, 0, 1, 20, 0});
    g.drawRect(0, 0, 40, 28);
    // Here the box covers only x 40 to 50; reflecting it fills the other 30 with the ramp going
    // back and forth.
    g.beginGradientFill(GradientType::Linear, {0x000000, 0xFFFFFF}, {1, 1}, {0, 255},
                        Matrix{10 / 1638.4, 0, 0, 1, 45, 0}, SpreadMethod::Reflect);
    g.drawRect(40, 0, 40, 28);
    g.beginGradientFill(GradientType::Radial, {0xFFFFFF, 0x1E3799}, {1, 1}, {0, 255},
                        Matrix{36 / 1638.4, 0, 0, 28 / 1638.4, 100, 14}, SpreadMethod::Pad, 0.6);
    g.drawRect(82, 0, 36, 28);
    auto checker = BitmapData::create(4, 4, true, 0xFFFFFFFF).value();
    checker->fillRect({0, 0, 2, 2}, 0xFF333333);
    checker->fillRect({2, 2, 2, 2}, 0x80E67E22);
    g.beginBitmapFill(checker, Matrix{2, 0, 0, 2, 0, 0});
    g.drawCircle(20, 45, 14);
    // At scale 3 the 4 pixel checker is 12 wide from x = 60, while the rectangle runs from 44 to
    // 118, so much of the fill lies outside the image.
    g.beginBitmapFill(checker, Matrix{3, 0, 0, 3, 60, 32}, false, true);
    g.drawRect(44, 32, 74, 26);
    scene.stage->addChild(shape);
    scene.render();
    auto result = Snapshot::compare(*scene.renderer.image(), stored("gradients.png"));
    EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace platform
