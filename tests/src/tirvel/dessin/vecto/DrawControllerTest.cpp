/*
 * Plays pointer strokes and palette events into a DrawController and checks the shapes it leaves
 * on the surface. A press on the surface starts a shape, moves redraw it, and a release or leaving
 * the surface ends it. tabShape holds the shapes, while tabCurrentShape and tabRedoShape hold
 * indices into it, for what is shown and what can be redone. FakePalette stands at the other end:
 * it announces the user's choices and records which buttons the controller enables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/testing/Headless.h"
#include "src/tirvel/dessin/vecto/DrawController.h"
#include "src/tirvel/dessin/vecto/VectoDrawer.h"
#include "tests/src/tirvel/dessin/vecto/FakePalette.h"
#include "tests/src/tirvel/dessin/vecto/GraphicsText.h"

namespace tirvel::dessin::vecto {
namespace {

using drawtest::drawingText;
using drawtest::FakePalette;

// A 300 x 200 surface at (50, 100) on the stage, with a background as its first child.
class DrawControllerTest : public ::testing::Test {
  protected:
    // The members are initialised before this body runs, so surface and background exist already.
    // The filled background gives the surface an area that the pointer can hit.
    DrawControllerTest() {
        surface->setX(50);
        surface->setY(100);
        background->setName("background");
        background->graphics().beginFill(0xFFFFFF);
        background->graphics().drawRect(0, 0, 300, 200);
        surface->addChild(background);
        host.stage().addChild(surface);
    }

    // A stroke in stage coordinates.
    void stroke(double fromX, double fromY, std::vector<platform::Point> moves) {
        host.press(fromX, fromY);
        // The release happens at the last point reached, or at the press point when there are no
        // moves.
        platform::Point last{fromX, fromY};
        for (auto p : moves) {
            host.move(p.x, p.y);
            last = p;
        }
        host.release(last.x, last.y);
    }

    // Lists the children from bottom to top, so a comparison checks the stacking order as well as
    // the presence of each shape.
    std::vector<platform::DisplayObject*> surfaceChildren() const {
        std::vector<platform::DisplayObject*> out;
        for (const auto& c : surface->children()) {
            out.push_back(c.get());
        }
        return out;
    }

    platform::testing::Headless host{400, 400};
    platform::SpritePtr surface = std::make_shared<platform::Sprite>();
    platform::ShapePtr background = std::make_shared<platform::Shape>();
    std::shared_ptr<FakePalette> palette = std::make_shared<FakePalette>();
};

TEST_F(DrawControllerTest, StartsWithThePaletteDefaultsAndTheConstraint) {
    DrawController controller(surface, palette);
    EXPECT_TRUE(controller.enabled());
    // Exactly one entry: the constructor switches the palette on once.
    EXPECT_EQ(palette->log, std::vector<std::string>{"enabled on"});
    EXPECT_EQ(controller.currentTool(), "freehand");
    const DrawConf& conf = controller.drawConf();
    EXPECT_EQ(conf.lineThickness, 1);
    EXPECT_EQ(conf.lineColor, 0x0040FDu);
    EXPECT_EQ(conf.fillColor, 0x0040FDu);
    EXPECT_FALSE(conf.isFilled);
    EXPECT_TRUE(conf.isSizeConstrained);
}

TEST_F(DrawControllerTest, AStrokeDrawsANewShapeAtThePressPoint) {
    DrawController controller(surface, palette);
    palette->announce(DrawUIEvent::ON_TOOL_CHANGED, std::string(VectoDrawer::CARRE_TOOL));
    // Up and to the left: the square's lower right corner stays on the press point.
    stroke(150, 200, {{140, 190}, {110, 175}});
    // The press at (150, 200) is (100, 100) on the surface, which becomes the shape's position.
    // The last move is 40 left and 25 up, so the square takes the shorter side, 25, and starts at
    // (-25, -25). Only one rectangle is in the drawing, as each move replaces the previous one.
    ASSERT_EQ(controller.tabShape.size(), 1u);
    auto shape = controller.tabShape[0];
    // Index 1 puts the shape directly above the background.
    EXPECT_EQ(surface->getChildAt(1), shape);
    EXPECT_EQ(shape->x(), 100);
    EXPECT_EQ(shape->y(), 100);
    EXPECT_EQ(drawingText(shape->graphics()), "line 1 0x40fd 1; rect -25 -25 25 25; end");
    EXPECT_TRUE(palette->enabledUndo());
    EXPECT_FALSE(palette->enabledRedo());

    // Moves after the release draw nothing more.
    std::string done = drawingText(shape->graphics());
    host.move(120, 120);
    EXPECT_EQ(drawingText(shape->graphics()), done);
}

TEST_F(DrawControllerTest, PointerMovesBeforeAnyPressAreIgnored) {
    DrawController controller(surface, palette);
    host.move(100, 150);
    host.move(120, 160);
    // Only the background is there: a shape is created by a press, not by a move.
    EXPECT_EQ(surface->numChildren(), 1);
    EXPECT_TRUE(controller.tabShape.empty());
}

TEST_F(DrawControllerTest, LeavingTheSurfaceEndsTheStroke) {
    DrawController controller(surface, palette);
    palette->announce(DrawUIEvent::ON_TOOL_CHANGED, std::string("line"));
    host.press(100, 150);
    host.move(120, 160);
    // The surface covers x 50 to 350 and y 100 to 300 on the stage, so this point is outside it.
    host.move(390, 390);  // off the surface
    host.move(140, 180);  // back, still pressed: no longer drawing
    host.release(140, 180);
    // The line still ends at the last move before leaving: (120 - 100, 160 - 150) = (20, 10). Had
    // the stroke gone on, it would end at (40, 30).
    EXPECT_EQ(drawingText(controller.tabShape[0]->graphics()), "line 1 0x40fd 1; to 20 10");
}

TEST_F(DrawControllerTest, UndoAndRedoKeepTheDrawingOrder) {
    DrawController controller(surface, palette);
    stroke(60, 110, {{70, 120}});
    stroke(160, 110, {{170, 120}});
    stroke(260, 110, {{270, 120}});
    // A copy taken while the three shapes are shown, to compare the surface against after undo and
    // redo.
    auto s = controller.tabShape;
    ASSERT_EQ(s.size(), 3u);

    controller.undo();
    controller.undo();
    EXPECT_EQ(surfaceChildren(), (std::vector<platform::DisplayObject*>{background.get(), s[0].get()}));
    // Indices in the order they were undone; the last one is the first to be redone.
    EXPECT_EQ(controller.tabRedoShape, (std::vector<size_t>{2, 1}));
    EXPECT_TRUE(palette->enabledUndo());
    EXPECT_TRUE(palette->enabledRedo());
    controller.undo();
    // An extra undo must leave surface and lists alone, as must the extra redo further down.
    controller.undo();  // nothing left: no change
    EXPECT_EQ(surface->numChildren(), 1);
    EXPECT_FALSE(palette->enabledUndo());

    // Each redo puts the next shape back on top, in drawing order.
    controller.redo();
    EXPECT_EQ(surfaceChildren(), (std::vector<platform::DisplayObject*>{background.get(), s[0].get()}));
    controller.redo();
    controller.redo();
    controller.redo();  // nothing left: no change
    EXPECT_EQ(surfaceChildren(),
              (std::vector<platform::DisplayObject*>{background.get(), s[0].get(), s[1].get(), s[2].get()}));
    // Back to drawing order, which later undos rely on to take the newest shape first.
    EXPECT_EQ(controller.tabCurrentShape, (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(palette->enabledUndo());
    EXPECT_FALSE(palette->enabledRedo());
}

TEST_F(DrawControllerTest, ANewStrokeAfterAnUndoDropsTheRedo) {
    DrawController controller(surface, palette);
    stroke(60, 110, {{70, 120}});
    stroke(160, 110, {{170, 120}});
    // Kept so that the test can look for this very shape once it is off the surface.
    auto undone = controller.tabShape[1];
    palette->announce(DrawUIEvent::ON_UNDO);
    EXPECT_TRUE(palette->enabledRedo());
    // A new stroke starts another course of drawing, so the undone shape can no longer be brought
    // back.
    stroke(260, 110, {{270, 120}});
    EXPECT_FALSE(palette->enabledRedo());
    EXPECT_TRUE(controller.tabRedoShape.empty());
    palette->announce(DrawUIEvent::ON_REDO);  // the redo button clicked while shown disabled
    // An index of -1 means that the shape is not a child of the surface.
    EXPECT_EQ(surface->getChildIndex(undone.get()), -1);
    // The undone shape keeps its place 1 in tabShape, so the new stroke gets index 2 and the shown
    // indices have a gap.
    EXPECT_EQ(controller.tabCurrentShape, (std::vector<size_t>{0, 2}));
}

TEST_F(DrawControllerTest, EraseAllAndDisablingKeepTheBackground) {
    DrawController controller(surface, palette);
    stroke(60, 110, {{70, 120}});
    stroke(160, 110, {{170, 120}});
    palette->announce(DrawUIEvent::ON_ERASE_ALL);
    EXPECT_EQ(surfaceChildren(), std::vector<platform::DisplayObject*>{background.get()});
    // Erasing empties the list of shapes too, so there is nothing left for undo or redo to act on.
    EXPECT_TRUE(controller.tabShape.empty());
    EXPECT_FALSE(palette->enabledUndo());
    EXPECT_FALSE(palette->enabledRedo());

    stroke(60, 110, {{70, 120}});
    // Disabling also wipes the strokes from the surface, not just the reaction to the pointer.
    controller.setEnabled(false);
    EXPECT_EQ(surfaceChildren(), std::vector<platform::DisplayObject*>{background.get()});
    EXPECT_FALSE(palette->enabled());
    stroke(60, 110, {{70, 120}});  // deaf while disabled
    EXPECT_EQ(surface->numChildren(), 1);

    controller.setEnabled(true);
    stroke(60, 110, {{70, 120}});
    // The background and the new stroke; the one wiped by disabling does not return.
    EXPECT_EQ(surface->numChildren(), 2);
    EXPECT_TRUE(palette->enabled());
}

TEST_F(DrawControllerTest, EnablingAgainForgetsTheShapesOnTheSurface) {
    DrawController controller(surface, palette);
    stroke(60, 110, {{70, 120}});
    // Enabling while already enabled starts the lists afresh but leaves the drawn shape in place.
    // The undo that follows finds nothing to remove, so the surface keeps its two children.
    controller.setEnabled(true);
    controller.undo();
    EXPECT_EQ(surface->numChildren(), 2);
    EXPECT_TRUE(controller.tabShape.empty());
}

TEST_F(DrawControllerTest, PaletteChoicesSetTheStyle) {
    DrawController controller(surface, palette);
    // Returns a fresh copy at each call, so every check sees the style as it is after the latest
    // announcement.
    auto conf = [&] { return controller.drawConf(); };
    // The type of the data matters as much as its value: a double for thickness and opacities,
    // uint32_t for colours, bool for switches and a string for the tool.
    palette->announce(DrawUIEvent::ON_THICKNESS_CHANGED, 4.0);
    EXPECT_EQ(conf().lineThickness, 4);
    palette->announce(DrawUIEvent::ON_LINECOLOR_CHANGED, uint32_t{0xFF0000});
    EXPECT_EQ(conf().lineColor, 0xFF0000u);
    palette->announce(DrawUIEvent::ON_LINEALPHA_CHANGED, 0.5);
    EXPECT_EQ(conf().lineAlpha, 0.5);
    palette->announce(DrawUIEvent::ON_COLOR_CHANGED, uint32_t{0x33CC00});
    EXPECT_EQ(conf().fillColor, 0x33CC00u);
    palette->announce(DrawUIEvent::ON_SIZECONSTRAINED_CHANGED, false);
    EXPECT_FALSE(conf().isSizeConstrained);
    palette->announce(DrawUIEvent::ON_FILLED_CHANGED, true);
    EXPECT_TRUE(conf().isFilled);

    // A fill opacity keeps its integer part only, never below 0 nor above 1.
    const std::vector<std::pair<double, uint32_t>> alphas = {{1, 1},  {0.5, 0}, {0, 0},
                                                             {-1, 0}, {3, 1},   {NAN, 0}};
    // 0.5 is cut to 0, so a half-opaque fill becomes invisible, and 3 is held at 1. NAN must be
    // caught before any conversion, because turning it into an integer is undefined in C++.
    for (auto [given, kept] : alphas) {
        palette->announce(DrawUIEvent::ON_ALPHA_CHANGED, given);
        EXPECT_EQ(conf().fillAlpha, kept) << given;
    }
    // Data of the wrong kind changes nothing.
    palette->announce(DrawUIEvent::ON_THICKNESS_CHANGED, std::string("thick"));
    // Both announcements carry a type the other setting would accept, and the values set earlier
    // must stay.
    palette->announce(DrawUIEvent::ON_TOOL_CHANGED, 3.0);
    EXPECT_EQ(conf().lineThickness, 4);
    EXPECT_EQ(controller.currentTool(), "freehand");
}

TEST_F(DrawControllerTest, AStyleChangeDuringAStrokeShowsAtTheNextMove) {
    DrawController controller(surface, palette);
    palette->announce(DrawUIEvent::ON_TOOL_CHANGED, std::string("rectangle"));
    palette->announce(DrawUIEvent::ON_SIZECONSTRAINED_CHANGED, false);
    host.press(100, 150);
    host.move(110, 160);
    // Nothing is redrawn at this moment; the new thickness is picked up when the next move redraws
    // the shape.
    palette->announce(DrawUIEvent::ON_THICKNESS_CHANGED, 3.0);
    host.move(120, 170);
    host.release(120, 170);
    // The whole outline has thickness 3, with no trace of the first move's thinner one. The size
    // is (120 - 100, 170 - 150) = (20, 20).
    EXPECT_EQ(drawingText(controller.tabShape[0]->graphics()), "line 3 0x40fd 1; rect 0 0 20 20; end");
}

}  // namespace
}  // namespace tirvel::dessin::vecto
