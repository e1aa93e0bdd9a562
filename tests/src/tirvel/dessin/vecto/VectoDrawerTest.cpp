#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "src/tirvel/dessin/vecto/VectoDrawer.h"
#include "src/tirvel/utils/MathPlus.h"
#include "tests/src/tirvel/dessin/vecto/GraphicsText.h"

namespace tirvel::dessin::vecto {
namespace {

using drawtest::drawingText;
using platform::Point;

constexpr const char* kLine = "line 2 0xff0000 1";
constexpr const char* kFill = "fill 0xff00 1";

DrawConf styled(bool constrained, bool filled) {
    DrawConf conf;
    conf.lineThickness = 2;
    conf.lineColor = 0xFF0000;
    conf.fillColor = 0x00FF00;
    conf.isSizeConstrained = constrained;
    conf.isFilled = filled;
    return conf;
}

struct StrokeCase {
    const char* name;
    const char* tool;
    bool constrained;
    bool filled;
    std::vector<Point> moves;
    // After the style commands.
    std::string shape;
};

// Each stroke starts at the shape's origin, follows the moves and stops.
std::string drawStroke(const StrokeCase& c) {
    DrawConf conf = styled(c.constrained, c.filled);
    VectoDrawer drawer;
    auto shape = std::make_shared<platform::Shape>();
    drawer.start(c.tool, conf, {0, 0}, shape);
    for (Point p : c.moves) {
        drawer.drawTo(p.x, p.y);
    }
    drawer.stop();
    return drawingText(shape->graphics());
}

TEST(VectoDrawer, ShapesFollowTheDragFromTheStartPoint) {
    const std::vector<StrokeCase> cases = {
        // A press and release without a move: a shape from the start point to (1, 1).
        {"press only: square", "rectangle", true, true, {}, "rect 0 0 1 1; end"},
        {"press only: circle", "round", true, true, {}, "circle 0.5 0.5 0.5; end"},
        {"press only: line", "line", false, false, {}, "to 1 1"},
        {"press only: arrow", "arrow", false, false, {}, "to 1 1; to -7 -18; move 1 1; to -18 -7"},
        // The square keeps the start point's corner whichever way it is dragged.
        {"square down-right", "rectangle", true, true, {{40, 25}}, "rect 0 0 25 25; end"},
        {"square up-left", "rectangle", true, true, {{10, 10}, {-40, -25}}, "rect -25 -25 25 25; end"},
        {"rectangle up-left", "rectangle", false, true, {{-40, -25}}, "rect -40 -25 40 25; end"},
        // A circle even without the constraint; its diameter is the smaller side.
        {"circle up-right", "round", false, true, {{40, -20}}, "circle 10 -10 10; end"},
        {"circle up-left", "round", false, true, {{-40, -20}}, "circle -10 -10 10; end"},
        {"triangle", "triangle", false, true, {{60, 40}}, "move 30 0; to 60 40; to 0 40; to 30 0"},
        // Equilateral in a wide, flat drag: full height, side = height / cos 30°.
        {"equilateral flat",
         "triangle",
         true,
         true,
         {{100, 30}},
         "move 17.321 0; to 34.641 30; to 0 30; to 17.321 0"},
        {"equilateral flat leftwards",
         "triangle",
         true,
         true,
         {{-100, 30}},
         "move -17.321 0; to 0 30; to -34.641 30; to -17.321 0"},
        // In a tall drag the width is the side, and the base stays on the start point.
        {"equilateral tall upwards",
         "triangle",
         true,
         true,
         {{30, -100}},
         "move 15 -25.981; to 30 0; to 0 0; to 15 -25.981"},
        {"rhombus", "losange", false, true, {{40, 20}}, "move 20 0; to 40 10; to 20 20; to 0 10; to 20 0"},
        {"square rhombus up-left",
         "losange",
         true,
         true,
         {{-40, -25}},
         "move -12.5 -25; to 0 -12.5; to -12.5 0; to -25 -12.5; to -12.5 -25"},
        // Head strokes 0.4 rad on each side of the shaft, pointing back to the start.
        {"arrow right to left",
         "arrow",
         false,
         false,
         {{-100, 0}},
         "to -100 0; to -82 8; move -100 0; to -82 -8"},
        {"arrow down-right", "arrow", false, false, {{60, 80}}, "to 60 80; to 55 61; move 60 80; to 43 70"},
        // Tip back on the start point: the fixed angles -0.6 and -1.4 rad.
        {"arrow of length zero",
         "arrow",
         false,
         false,
         {{30, 30}, {0, 0}},
         "to 0 0; to 17 -11; move 0 0; to 3 -20"},
        // Freehand adds a segment per redraw; the stop's redraw adds a last one.
        {"freehand", "freehand", false, false, {{10, 0}, {10, 10}}, "to 10 0; to 10 10; to 10 10"},
    };
    for (const auto& c : cases) {
        std::string style = std::string(kLine) + (c.filled ? std::string("; ") + kFill : "");
        EXPECT_EQ(drawStroke(c), style + "; " + c.shape) << c.name;
    }
}

TEST(VectoDrawer, AnUnknownToolDrawsNothingButItsStyle) {
    StrokeCase c{"unknown", "spray", false, true, {{30, 30}}, ""};
    EXPECT_EQ(drawStroke(c), std::string(kLine) + "; " + kFill);
}

TEST(VectoDrawer, NothingIsDrawnBetweenStrokes) {
    DrawConf conf = styled(false, true);
    VectoDrawer drawer;
    drawer.drawTo(5, 5);  // before any stroke
    drawer.stop();
    auto shape = std::make_shared<platform::Shape>();
    drawer.start("rectangle", conf, {0, 0}, shape);
    drawer.drawTo(10, 10);
    drawer.stop();
    std::string done = drawingText(shape->graphics());
    drawer.drawTo(50, 50);
    drawer.stop();
    EXPECT_EQ(drawingText(shape->graphics()), done);

    // A drawable without a vector drawing is simply not drawn into.
    auto plain = std::make_shared<platform::DisplayObjectContainer>();
    drawer.start("rectangle", conf, {0, 0}, plain);
    drawer.drawTo(10, 10);
    drawer.stop();
}

TEST(VectoDrawer, StyleChangesShowAtTheNextMoveExceptInFreehand) {
    DrawConf conf = styled(false, false);
    VectoDrawer drawer;
    auto rect = std::make_shared<platform::Shape>();
    drawer.start("rectangle", conf, {0, 0}, rect);
    drawer.drawTo(10, 10);
    conf.lineThickness = 4;
    conf.lineColor = 0x0040FD;
    EXPECT_EQ(drawingText(rect->graphics()), "line 2 0xff0000 1; rect 0 0 10 10; end");
    drawer.drawTo(12, 12);
    EXPECT_EQ(drawingText(rect->graphics()), "line 4 0x40fd 1; rect 0 0 12 12; end");
    drawer.stop();

    auto pen = std::make_shared<platform::Shape>();
    drawer.start("freehand", conf, {0, 0}, pen);
    drawer.drawTo(5, 0);
    conf.lineThickness = 1;
    drawer.drawTo(5, 5);
    EXPECT_EQ(drawingText(pen->graphics()), "line 4 0x40fd 1; to 5 0; to 5 5");
}

TEST(MathPlus, ConvertsAngles) {
    EXPECT_DOUBLE_EQ(utils::MathPlus::degToRad(180), std::numbers::pi);
    EXPECT_DOUBLE_EQ(utils::MathPlus::degToRad(30), std::numbers::pi / 6);
    EXPECT_DOUBLE_EQ(utils::MathPlus::radToDeg(std::numbers::pi / 2), 90);
    EXPECT_DOUBLE_EQ(utils::MathPlus::radToDeg(utils::MathPlus::degToRad(-45)), -45);
}

}  // namespace
}  // namespace tirvel::dessin::vecto
