/*
 * Taps a drawing palette, built from its SVG clip, at fixed stage points and checks the events it
 * announces and the frames its child clips show. The fixture puts the clip on a headless stage,
 * hands it to the palette and records its changes. Tests tap, then read the record, and reading
 * empties it, so a comparison covers just what happened since the last read. The final test
 * connects the palette to a controller, so that the same taps decide what a drag draws on a
 * surface.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "src/tirvel/dessin/vecto/DrawController.h"
#include "src/tirvel/dessin/vecto/DrawUiTest.h"
#include "tests/src/tirvel/dessin/vecto/GraphicsText.h"

namespace tirvel::dessin::vecto {
namespace {

using platform::DisplayObjectContainer;
using platform::MovieClip;

// Stage points of the palette's buttons, with the palette at (0, 250): the tool bar's buttons
// are 44 px apart, and each picker opens 210 px above its button.
struct At {
    double x, y;
};
// Places count from 0, so place 7 is at x = 20 + 44 * 7 = 328. The row's y of 270 lies 20 px below
// the palette's origin.
At toolBar(int place) {
    return {20.0 + 44 * place, 270};
}
// Tools count from 1, like the clips o1 to o8, so tool(5) is place 4 at x = 196.
At tool(int n) {
    return toolBar(n - 1);
}
// The eight tools take places 0 to 7, so these six follow at places 8 to 13, from x = 372 to x =
// 592.
const At c1 = toolBar(8), c2 = toolBar(9), t1 = toolBar(10), undoButton = toolBar(11),
         redoButton = toolBar(12), clearButton = toolBar(13);
// Entries count from 0 and run downwards in steps of 40 px, in line with their opener. Entry 4 is
// at y = 62 + 160 = 222, which is still above the palette's origin.
At pickerButton(const At& opener, int i) {
    return {opener.x, 62.0 + 40 * i};
}

// The pointer form of any_cast gives null unless the held type matches exactly, so an int or a
// const char* ends as "?" rather than being converted. An empty value gives "", which announced()
// uses to print the kind alone.
std::string dataText(const std::any& data) {
    if (const auto* s = std::any_cast<std::string>(&data))
        return *s;
    if (const auto* b = std::any_cast<bool>(&data))
        return *b ? "true" : "false";
    if (const auto* d = std::any_cast<double>(&data))
        return drawtest::num(*d);
    if (const auto* c = std::any_cast<uint32_t>(&data))
        return drawtest::hex(*c);
    return data.has_value() ? "?" : "";
}

class DrawUiTestTest : public ::testing::Test {
  protected:
    DrawUiTestTest() {
        auto bytes = platform::FileSystem::readBytes(ROADCODE_SOURCE_DIR "/assets/handset/drawPalette.svg");
        EXPECT_TRUE(bytes.ok());
        EXPECT_TRUE(library.addDocumentBytes(bytes.value()).ok());
        clip = library.createAs<DisplayObjectContainer>("mcDrawPalette").value();
        // The stage points above are worked out for this offset, so the two have to change
        // together.
        clip->setY(250);
        host.stage().addChild(clip);
        palette = std::make_shared<DrawUiTest>(clip);
        // All changes arrive under this one type. The recorder is attached once the palette
        // exists, so the record starts empty.
        recorder.watch(*palette, DrawUIEvent::ON_ANYTHING_CHANGED);
    }

    // What was announced since the last call, as "kind data".
    std::vector<std::string> announced() {
        std::vector<std::string> out;
        for (const auto& r : recorder.records()) {
            // The cast relies on the palette's change event being the only one watched. The
            // specific kind is read from typeReal, since the watched type is the same for each
            // record.
            const auto& e = static_cast<const DrawUIEvent&>(*r.copy);
            std::string data = dataText(e.data);
            out.push_back(data.empty() ? e.typeReal : e.typeReal + " " + data);
        }
        // Clearing here is what makes successive calls report separate steps. A test can also call
        // announced() just to discard its setup.
        recorder.clear();
        return out;
    }
    void tap(const At& at) { host.tap(at.x, at.y); }
    // Follows a path of child names separated by slashes. For "ctUiBase/o3" the first pass finds
    // ctUiBase and moves start to 9, and the second finds o3 and stops. A missing name, or a last
    // object that is no MovieClip, gives -1, which matches no expected frame.
    int frameOf(const std::string& path) const {
        platform::DisplayObjectContainer* node = clip.get();
        std::shared_ptr<platform::DisplayObject> found;
        size_t start = 0;
        while (node) {
            size_t slash = path.find('/', start);
            // Without a further slash the length is a huge number, which substr cuts to the rest
            // of the path.
            found = node->getChildByName(path.substr(start, slash - start));
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
            node = dynamic_cast<platform::DisplayObjectContainer*>(found.get());
        }
        auto* mc = dynamic_cast<MovieClip*>(found.get());
        return mc ? mc->currentFrame() : -1;
    }
    // Frame 2 marks the selected tool and frame 1 the others.
    std::vector<int> toolFrames() const {
        std::vector<int> frames;
        for (int i = 1; i <= 8; ++i) {
            frames.push_back(frameOf("ctUiBase/o" + std::to_string(i)));
        }
        return frames;
    }
    bool shown(const char* name) const { return clip->getChildByName(name)->visible(); }

    platform::testing::Headless host{700, 400};
    platform::Library library;
    platform::DisplayObjectContainerPtr clip;
    std::shared_ptr<DrawUiTest> palette;
    platform::testing::EventRecorder recorder;
};

TEST_F(DrawUiTestTest, SetsUpThePickersAndTheirSwatches) {
    for (const char* picker : {"mcColorSelector", "mcColorSelector2", "mcThicknessSelector"}) {
        EXPECT_FALSE(shown(picker)) << picker;
        for (int i = 0; i < 5; ++i) {
            // Swatch frames count from 1 and entries from 0, so sel0 rests on frame 1 and sel4 on
            // frame 5.
            EXPECT_EQ(frameOf(std::string(picker) + "/sel" + std::to_string(i)), i + 1) << picker << i;
        }
    }
    for (const char* display : {"mcColorSelected", "mcColorSelected2", "mcThicknessSelected"}) {
        EXPECT_FALSE(clip->getChildByName(display)->mouseEnabled()) << display;
    }
    EXPECT_FALSE(palette->enabled());
    EXPECT_TRUE(palette->enabledUndo());
    EXPECT_TRUE(palette->enabledRedo());
    EXPECT_TRUE(announced().empty());
}

TEST_F(DrawUiTestTest, SetDefaultSelectsFreehandAndAnnouncesTheDefaultStyle) {
    palette->setDefault();
    EXPECT_EQ(announced(), (std::vector<std::string>{"toolChanged freehand", "thicknessChanged 1",
                                                     "lineColorChanged 0x40fd", "colorChanged 0x40fd",
                                                     "filledChanged false"}));
    EXPECT_EQ(toolFrames(), (std::vector<int>{2, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(DrawUiTestTest, ToolButtonsAnnounceToolConstraintAndFill) {
    // The flags are the expected constraint and fill, in that order. Both o5 and o8 announce
    // "rectangle", and only the constraint tells them apart.
    const std::vector<std::pair<std::string, std::string>> tools = {
        {"freehand", "false false"}, {"line", "false false"},     {"arrow", "false false"},
        {"losange", "true true"},    {"rectangle", "true true"},  {"triangle", "true true"},
        {"round", "true true"},      {"rectangle", "false true"},
    };
    for (int n = 1; n <= 8; ++n) {
        tap(tool(n));
        const auto& [name, flags] = tools[n - 1];
        std::string constrained = flags.substr(0, flags.find(' '));
        std::string filled = flags.substr(flags.find(' ') + 1);
        EXPECT_EQ(announced(),
                  (std::vector<std::string>{"toolChanged " + name, "sizeConstrainedChanged " + constrained,
                                            "filledChanged " + filled}))
            << "o" << n;
        std::vector<int> frames(8, 1);
        // Taps follow one another on the same palette, so a single 2 also shows that the previous
        // tool was deselected.
        frames[n - 1] = 2;
        EXPECT_EQ(toolFrames(), frames) << "o" << n;
    }
}

TEST_F(DrawUiTestTest, PickersAnnounceTheirValueShowItAndClose) {
    // Tool 5 is selected first and its events dropped, so that the last check can tell that the
    // pickers left it selected.
    tap(tool(5));
    announced();
    tap(c1);
    EXPECT_TRUE(shown("mcColorSelector"));
    tap(pickerButton(c1, 4));  // the no-colour entry
    EXPECT_EQ(announced(), (std::vector<std::string>{"lineColorChanged 0x0", "lineAlphaChanged 0"}));
    EXPECT_FALSE(shown("mcColorSelector"));
    EXPECT_EQ(frameOf("mcColorSelected"), 5);

    // The second picker works on the fill. A real colour announces an opacity of 1, where the
    // no-colour entry gives 0.
    tap(c2);
    tap(pickerButton(c2, 1));
    EXPECT_EQ(announced(), (std::vector<std::string>{"colorChanged 0xff0000", "alphaChanged 1"}));
    EXPECT_EQ(frameOf("mcColorSelected2"), 2);

    tap(t1);
    EXPECT_TRUE(shown("mcThicknessSelector"));
    tap(pickerButton(t1, 2));
    EXPECT_EQ(announced(), (std::vector<std::string>{"thicknessChanged 3"}));
    EXPECT_EQ(frameOf("mcThicknessSelected"), 3);
    EXPECT_FALSE(shown("mcThicknessSelector"));
    // None of these changes the selected tool.
    EXPECT_EQ(toolFrames(), (std::vector<int>{1, 1, 1, 1, 2, 1, 1, 1}));
}

TEST_F(DrawUiTestTest, UndoRedoAndClearAnnounceEvenWhenShownDisabled) {
    palette->setEnabledUndo(false);
    palette->setEnabledRedo(false);
    EXPECT_EQ(frameOf("ctUiBase/undo"), 3);
    EXPECT_EQ(frameOf("ctUiBase/redo"), 3);
    EXPECT_FALSE(palette->enabledUndo());
    // Frame 3 only shows the buttons as disabled. They still announce, so a listener must cope
    // with an undo or redo request at such a time.
    tap(undoButton);
    tap(redoButton);
    tap(clearButton);
    EXPECT_EQ(announced(), (std::vector<std::string>{"undo", "redo", "eraseAll"}));
    palette->setEnabledUndo(true);
    EXPECT_EQ(frameOf("ctUiBase/undo"), 1);

    palette->setEnabled(true);
    EXPECT_TRUE(clip->visible());
    palette->setEnabled(false);
    EXPECT_FALSE(clip->visible());
}

TEST_F(DrawUiTestTest, DrivesAControllerOnASurface) {
    auto surface = std::make_shared<platform::Sprite>();
    auto paper = std::make_shared<platform::Shape>();
    paper->graphics().beginFill(0xFFFFFF);
    paper->graphics().drawRect(0, 0, 700, 240);
    surface->addChild(paper);
    // At index 0 the surface lies beneath the palette, so the pickers that open over the paper
    // still receive their taps.
    host.stage().addChildAt(surface, 0);
    // Constructing the controller is enough to show the palette and select the first tool,
    // freehand.
    DrawController controller(surface, palette);
    EXPECT_TRUE(clip->visible());
    EXPECT_EQ(toolFrames()[0], 2);

    tap(tool(8));  // the rectangle
    tap(c2);
    tap(pickerButton(c2, 4));  // no fill colour: an opacity of 0
    EXPECT_EQ(controller.drawConf().fillAlpha, 0u);
    // The drag covers 40 by 30 px. Tool 8 is unconstrained, so both sides are kept, and the
    // geometry is relative to the press point, hence the corner at 0 0.
    host.press(300, 100);
    host.move(340, 130);
    host.release(340, 130);
    EXPECT_EQ(drawtest::drawingText(controller.tabShape.at(0)->graphics()),
              "line 1 0x40fd 1; fill 0x0 0; rect 0 0 40 30; end");
    EXPECT_EQ(frameOf("ctUiBase/undo"), 1);
    EXPECT_EQ(frameOf("ctUiBase/redo"), 3);

    tap(undoButton);
    // The paper is itself a child of the surface, so a count of 1 means that no drawing is left.
    EXPECT_EQ(surface->numChildren(), 1);
    EXPECT_EQ(frameOf("ctUiBase/undo"), 3);
    EXPECT_EQ(frameOf("ctUiBase/redo"), 1);
    tap(redoButton);
    EXPECT_EQ(surface->numChildren(), 2);
    tap(clearButton);
    EXPECT_EQ(surface->numChildren(), 1);
    // Clearing leaves nothing to redo either.
    EXPECT_EQ(frameOf("ctUiBase/redo"), 3);
}

}  // namespace
}  // namespace tirvel::dessin::vecto
