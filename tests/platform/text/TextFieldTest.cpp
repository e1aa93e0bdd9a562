/*
 * Exercises a text field through its public calls: formats per character range, box and auto-size
 * geometry, line metrics, layout reuse, markup, typing, and drawn pixels. Two small helpers build
 * the fields, and the geometry sums rest on a gutter of 2 on each side of the text, so 4 comes off
 * a box width before anything is placed in it. Typing is tested through a Stage that routes
 * pointer and key events to the focused field. The last two tests compare a whole stage with a
 * stored picture. Every Stage here runs on a virtual clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/PointerInput.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/text/TextField.h"

namespace platform {
namespace {

TextFormat format(const char* font, double size, uint32_t color = 0) {
    return TextFormat(font, size, color);
}

// The format must go in before the text, because a default format reaches only text set after it.
// With the two calls swapped, the text would keep the field's initial size of 12.
std::shared_ptr<TextField> field(const char* text, TextFormat f = format("HelveticaNeue", 20)) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(f);
    tf->setText(text);
    return tf;
}

TEST(TextField, DefaultFormatAppliesToTextSetLater) {
    auto tf = std::make_shared<TextField>();
    tf->setText("before");
    tf->setDefaultTextFormat(format("HelveticaNeue-Bold", 30, 0xFF0000));
    // "before" was laid down under the initial default, so it still reports 12; the new default of
    // 30 shows only after the next setText.
    EXPECT_EQ(*tf->getTextFormat().size, 12);
    tf->setText("after");
    EXPECT_EQ(*tf->getTextFormat().size, 30);
    EXPECT_EQ(*tf->getTextFormat().font, "HelveticaNeue-Bold");
    EXPECT_EQ(tf->textColor(), 0xFF0000u);
    EXPECT_EQ(tf->text(), "after");
}

// In "Hello world", 0 to 5 is "Hello", 5 is the space and 6 to 11 is "world": the end index is
// exclusive. A format read over a range holds an attribute only when the whole range agrees on it,
// and leaves it empty otherwise.
TEST(TextField, MixedTextLeavesDifferingAttributesUnset) {
    auto tf = field("Hello world");
    // Only size and color are given values, so applying this format to "world" must leave its font
    // as it was.
    TextFormat bigRed;
    bigRed.size = 30;
    bigRed.color = 0xFF0000;
    tf->setTextFormat(bigRed, 6, 11);
    TextFormat whole = tf->getTextFormat();
    EXPECT_FALSE(whole.size.has_value());
    EXPECT_FALSE(whole.color.has_value());
    EXPECT_EQ(*whole.font, "HelveticaNeue") << "shared attributes stay set";
    EXPECT_EQ(*tf->getTextFormat(0, 5).size, 20);
    EXPECT_EQ(*tf->getTextFormat(6, 11).size, 30);
    EXPECT_EQ(*tf->getTextFormat(6, 11).color, 0xFF0000u);
    EXPECT_EQ(*tf->getTextFormat(5).size, 20) << "one character: the space before the change";
    EXPECT_EQ(*tf->getTextFormat(6).size, 30);

    TextFormat font;
    font.font = "HelveticaNeue-Light";
    // Without a range the format covers the whole text. The sizes 20 and 30 remain underneath,
    // which is why size still reads as unset afterwards.
    tf->setTextFormat(font);
    EXPECT_EQ(*tf->getTextFormat().font, "HelveticaNeue-Light");
    EXPECT_FALSE(tf->getTextFormat().size.has_value()) << "only the attributes set are applied";
}

// Width and height change the box and leave the scale at 1, so the glyphs are not stretched.
// Setting "width" by name has to act like setWidth.
TEST(TextField, WidthAndHeightResizeTheBox) {
    auto tf = field("Some text");
    tf->setWidth(250);
    tf->setHeight(40);
    EXPECT_EQ(tf->scaleX(), 1);
    EXPECT_EQ(tf->scaleY(), 1);
    EXPECT_DOUBLE_EQ(tf->width(), 250);
    EXPECT_DOUBLE_EQ(tf->height(), 40);
    EXPECT_TRUE(tf->setNumberProperty("width", 120));
    EXPECT_DOUBLE_EQ(tf->width(), 120);
}

// Auto-size moves x so that one anchor stays in place. If the width grows by 30 from x = 100, Left
// keeps x at 100, Center moves it to 85 and Right to 70, which holds the right edge. With word
// wrap on, the width is the wrapping limit, so width and x stay and only the height follows the
// text.
TEST(TextField, AutoSizeKeepsTheGutterOutsideTheTextSizes) {
    struct Case {
        TextFieldAutoSize mode;
        bool wordWrap;
        double expectedXShift;  // in units of the width gained
        bool widthFollows;
    };
    for (const Case& c :
         {Case{TextFieldAutoSize::None, false, 0, false}, Case{TextFieldAutoSize::Left, false, 0, true},
          Case{TextFieldAutoSize::Center, false, -0.5, true}, Case{TextFieldAutoSize::Right, false, -1, true},
          Case{TextFieldAutoSize::Center, true, 0, false}, Case{TextFieldAutoSize::Right, true, 0, false}}) {
        auto tf = field("A line of text that is long");
        tf->setX(100);
        tf->setWordWrap(c.wordWrap);
        // Read after word wrap is set and just before setAutoSize, so the later difference is the
        // change that auto-size alone made. A box that shrinks gives a negative gain, and the
        // shift changes sign with it.
        double before = tf->width();
        tf->setAutoSize(c.mode);
        // Gives each row its own number in a failure message: the mode times ten, plus one when
        // word wrap is on.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.wordWrap);
        if (c.widthFollows) {
            EXPECT_NEAR(tf->width(), tf->textWidth() + 4, 1e-9);
            EXPECT_NEAR(tf->x(), 100 + c.expectedXShift * (tf->width() - before), 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(tf->width(), before);
            EXPECT_DOUBLE_EQ(tf->x(), 100);
        }
        if (c.mode == TextFieldAutoSize::None) {
            EXPECT_DOUBLE_EQ(tf->height(), 100);
        } else {
            EXPECT_NEAR(tf->height(), tf->textHeight() + 4, 1e-9);
        }
        // Line positions are relative to the box, so the text begins at the left gutter of 2 even
        // though the field itself has moved.
        EXPECT_NEAR(tf->getLineMetrics(0).x, 2, 1e-9);
    }
}

// Two line breaks in a row make an empty third line, which still has ascent, descent and leading
// but no width. The negative leading pulls the lines closer together, and each line's height
// includes it.
TEST(TextField, LineMetrics) {
    TextFormat f = format("HelveticaNeue", 18.5);
    f.leading = -3;
    auto tf = field("first line\nsecond line is longer\n\nfourth", f);
    ASSERT_EQ(tf->numLines(), 4);
    double total = 0;
    for (int i = 0; i < 4; ++i) {
        TextLineMetrics m = tf->getLineMetrics(i);
        EXPECT_DOUBLE_EQ(m.height, m.ascent + m.descent + m.leading);
        EXPECT_DOUBLE_EQ(m.leading, -3);
        EXPECT_GT(m.ascent, 10);
        EXPECT_GT(m.descent, 2);
        total += m.height;
    }
    // The sum holds the leading of -3 four times, while textHeight counts it three times, once
    // between each pair of lines. Taking one back out adds 3.
    EXPECT_NEAR(tf->textHeight(), total + 3, 1e-9) << "the last line's leading is not counted";
    EXPECT_EQ(tf->getLineMetrics(2).width, 0) << "an empty line";
    EXPECT_GT(tf->getLineMetrics(1).width, tf->getLineMetrics(0).width);
    EXPECT_DOUBLE_EQ(tf->textWidth(), tf->getLineMetrics(1).width);
    // An index past the last line yields metrics with a height of 0 and does not fail.
    EXPECT_EQ(tf->getLineMetrics(9).height, 0);

    // A fractional size measures between its neighbours.
    double w18 = field("Mesure", format("", 18))->textWidth();
    double w185 = field("Mesure", format("", 18.5))->textWidth();
    double w19 = field("Mesure", format("", 19))->textWidth();
    // Both comparisons are strict: if 18.5 were rounded to either whole size, one pair would
    // measure the same and the test would fail.
    EXPECT_LT(w18, w185);
    EXPECT_LT(w185, w19);
}

TEST(TextField, WrapsWordsInsideTheBox) {
    auto tf = field("Le conducteur doit céder le passage aux piétons qui traversent la chaussée.");
    tf->setWordWrap(true);
    tf->setMultiline(true);
    tf->setWidth(150);
    // Left auto-size together with word wrap leaves the width at 150; without the wrap it would
    // fit the box to the text.
    tf->setAutoSize(TextFieldAutoSize::Left);
    EXPECT_GT(tf->numLines(), 2);
    EXPECT_DOUBLE_EQ(tf->width(), 150);
    for (int i = 0; i < tf->numLines(); ++i) {
        // The limit is 146: the box of 150 less the gutter on both sides.
        EXPECT_LE(tf->getLineMetrics(i).width, 150 - 4) << "line " << i;
    }
}

// The box of 300 leaves 296 between the gutters. Left adds everything up: 2 + 10 + 2 + 5 = 19. A
// right margin of 20 cuts the room to 276, so the line starts at 2 + 276 - w. A left margin of 10
// moves the start to 12 and cuts the room to 286, giving 12 + 286 - w.
TEST(TextField, AlignmentIndentsAndMargins) {
    struct Case {
        TextFormatAlign align;
        double leftMargin, blockIndent, indent, rightMargin;
        double expectedX;  // with w = the line's width; box 300
    };
    auto tf = field("Texte");
    // Measured without alignment or margins; the aligned fields must report the same line width,
    // since these settings only move the line.
    double w = tf->textWidth();
    for (const Case& c :
         {Case{TextFormatAlign::Left, 0, 0, 0, 0, 2}, Case{TextFormatAlign::Left, 10, 2, 5, 0, 19},
          Case{TextFormatAlign::Center, 0, 0, 0, 0, 2 + (296 - w) / 2},
          Case{TextFormatAlign::Right, 0, 0, 0, 20, 2 + 276 - w},
          Case{TextFormatAlign::Right, 10, 0, 0, 0, 12 + 286 - w}}) {
        TextFormat f = format("HelveticaNeue", 20);
        f.align = c.align;
        f.leftMargin = c.leftMargin;
        f.blockIndent = c.blockIndent;
        f.indent = c.indent;
        f.rightMargin = c.rightMargin;
        auto aligned = field("Texte", f);
        aligned->setWidth(300);
        EXPECT_NEAR(aligned->getLineMetrics(0).x, c.expectedX, 0.01) << static_cast<int>(c.align);
        EXPECT_NEAR(aligned->getLineMetrics(0).width, w, 0.01);
    }
}

TEST(TextField, EmptyAndUnknownFontNamesMeasureAsTheDefaultFace) {
    double base = field("Mesure", format("", 20))->textWidth();
    EXPECT_DOUBLE_EQ(field("Mesure", format("NoSuchFont", 20))->textWidth(), base);
    EXPECT_DOUBLE_EQ(field("Mesure", format("HelveticaNeue", 20))->textWidth(), base);
    // These two names must give other widths. Otherwise a field that ignored font names altogether
    // would pass the three equalities above.
    EXPECT_NE(field("Mesure", format("HelveticaNeue-Light", 20))->textWidth(), base);
    EXPECT_NE(field("Mesure", format("ArialRoundedMTBold", 20))->textWidth(), base);
}

TEST(TextField, LayoutsAreComputedOnlyWhenSomethingChanged) {
    auto tf = field("Une phrase assez longue pour être mise en page.");
    tf->setWordWrap(true);
    // The counters belong to TextLayout as a whole, not to one field, so only differences from
    // this reading mean anything.
    auto start = TextLayout::stats();
    tf->setText("Une phrase assez longue pour être mise en page.");
    tf->setX(40);
    tf->setHeight(60);
    // This field passes through the same two states as the first, unwrapped and then wrapped, so
    // both of its layouts are already known and count as hits.
    auto other = field("Une phrase assez longue pour être mise en page.");
    other->setWordWrap(true);
    auto after = TextLayout::stats();
    EXPECT_EQ(after.computed, start.computed) << "the same text, formats and width share one layout";
    EXPECT_GE(after.hits, start.hits + 2);
    // A width not used before changes where lines break, so exactly one new layout is made.
    tf->setWidth(80);
    EXPECT_EQ(TextLayout::stats().computed, after.computed + 1);
}

// Positions refer to the shown text, without tags: "Gras" is 0 to 4 and "vert" is 8 to 12. A br
// tag becomes a line break and the entity becomes the single character U+00A0, while htmlText
// gives back the markup that was set.
TEST(TextField, HtmlTextShowsMarkupAsFormats) {
    auto tf = field("");
    tf->setHtmlText("<b>Gras</b> et <font color='#00FF00'>vert</font><br>ligne&nbsp;:");
    EXPECT_EQ(tf->text(), "Gras et vert\nligne\u00A0:");
    EXPECT_EQ(tf->numLines(), 2);
    EXPECT_TRUE(*tf->getTextFormat(0, 4).bold);
    EXPECT_EQ(*tf->getTextFormat(8, 12).color, 0x00FF00u);
    EXPECT_EQ(tf->htmlText(), "<b>Gras</b> et <font color='#00FF00'>vert</font><br>ligne&nbsp;:");
}

// An input field on a stage, with its focus and change events logged in order of arrival. The loop
// is declared before the stage because the stage is built from it.
struct InputScene {
    InputScene()
        : loop(std::make_unique<VirtualClock>()),
          stage(std::make_shared<Stage>(loop, 200, 100)),
          input(field("", format("HelveticaNeue", 16))) {
        input->setType(TextFieldType::Input);
        input->setWidth(150);
        input->setHeight(24);
        input->setX(10);
        input->setY(10);
        stage->addChild(input);
        for (const char* type : {FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT, Event::CHANGE}) {
            // The listener holds the scene's address, so a scene must stay where it was built
            // while its field can send events.
            input->addEventListener(type, [this](Event& e) { events.push_back(e.type()); });
        }
    }
    EventLoop loop;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<TextField> input;
    std::vector<std::string> events;
};

TEST(TextField, InputFieldTakesFocusTypingAndBackspace) {
    InputScene s;
    EXPECT_FALSE(TextField::sendTextInput(*s.stage, "ignored")) << "no focus yet";
    // The field covers x from 10 to 160 and y from 10 to 34, so this press lands on it and gives
    // it the focus.
    s.stage->input().pointerDown(20, 20);
    s.stage->input().pointerUp(20, 20);
    EXPECT_TRUE(s.input->hasFocus());
    EXPECT_TRUE(TextField::sendTextInput(*s.stage, "Zoé"));
    EXPECT_TRUE(s.input->textInput("\n\t"));  // a tab is a character; a line break is not, single-line
    EXPECT_EQ(s.input->text(), "Zoé\t");
    // The first Backspace removes the tab and the second the whole "é", which is two bytes in
    // UTF-8: deletion goes by character.
    s.stage->input().keyDown(Keyboard::BACKSPACE);
    s.stage->input().keyDown(Keyboard::BACKSPACE);
    EXPECT_EQ(s.input->text(), "Zo");
    bool enterSeen = false;
    s.stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        enterSeen = static_cast<KeyboardEvent&>(e).keyCode == Keyboard::ENTER;
    });
    s.stage->input().keyDown(Keyboard::ENTER);
    EXPECT_TRUE(enterSeen) << "Enter reaches listeners while the field has the focus";
    EXPECT_EQ(s.input->text(), "Zo");
    s.input->setMultiline(true);
    s.stage->input().keyDown(Keyboard::ENTER);
    EXPECT_EQ(s.input->text(), "Zo\n");
    s.stage->setFocus(nullptr);
    EXPECT_FALSE(s.input->hasFocus());
    // The five changes are the typed word, the tab, two Backspaces and the Enter in multiline
    // mode. The single-line Enter alters no text, so it adds none.
    EXPECT_EQ(s.events, (std::vector<std::string>{"focusIn", "change", "change", "change", "change", "change",
                                                  "focusOut"}));
    EXPECT_FALSE(s.input->requestSoftKeyboard());
}

TEST(TextField, DynamicFieldsTakeNoTyping) {
    InputScene s;
    s.input->setType(TextFieldType::Dynamic);
    s.stage->input().pointerDown(20, 20);
    EXPECT_FALSE(s.input->hasFocus());
    // Calling the field directly bypasses the focus, and the text is still refused because the
    // type alone decides.
    EXPECT_FALSE(s.input->textInput("x"));
    EXPECT_TRUE(s.events.empty());
}

// Red text is tinted blue and masked to its left half. Over white, blue ink lowers red and green
// equally and leaves blue full, so the two stay equal even on smoothed edges. Red ink showing
// through would break that.
TEST(TextField, ColorTransformsAndMasksApplyToText) {
    EventLoop loop(std::make_unique<VirtualClock>());
    auto stage = std::make_shared<Stage>(loop, 120, 40);
    auto tf = field("MMMM MMMM", format("HelveticaNeue-Bold", 30, 0xFF0000));
    tf->setWidth(120);
    tf->setHeight(40);
    ColorTransform tint;
    tint.setColor(0x0000FF);
    tf->setColorTransform(tint);
    stage->addChild(tf);
    auto half = std::make_shared<Shape>();
    half->graphics().beginFill(0);
    half->graphics().drawRect(0, 0, 60, 40);
    tf->setMask(half);
    Renderer renderer;
    renderer.render(*stage);
    int inked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            uint32_t p = renderer.image()->getPixel(x, y);
            ASSERT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF) << "only the tint colour, at " << x << "," << y;
            if (p != 0xFFFFFF) {
                ++inked;
                // The mask spans columns 0 to 59; column 60 is tolerated for the edge.
                ASSERT_LT(x, 61) << "masked off";
            }
        }
    }
    // Without this count a blank picture would pass, as the loop above checks only what is there.
    EXPECT_GT(inked, 100);
}

// ROADCODE_TEST_DATA has to be defined as a string when this is compiled; it names the folder of
// the stored pictures.
std::string stored(const char* name) {
    return std::string(ROADCODE_TEST_DATA) + "/" + name;
}

TEST(TextField, AlignmentAndAutoSizeSnapshot) {
    EventLoop loop(std::make_unique<VirtualClock>());
    auto stage = std::make_shared<Stage>(loop, 200, 120);
    // Rows go down by 24 for the three aligned fields, at 2, 26 and 50, and then by 16 for the
    // auto-sized ones, at 74, 90 and 106.
    double y = 2;
    for (TextFormatAlign align : {TextFormatAlign::Left, TextFormatAlign::Center, TextFormatAlign::Right}) {
        TextFormat f = format("HelveticaNeue", 15, 0x1B4F72);
        f.align = align;
        auto tf = field("Aligné", f);
        tf->setWidth(196);
        tf->setHeight(22);
        tf->setX(2);
        tf->setY(y);
        y += 24;
        stage->addChild(tf);
    }
    struct Auto {
        TextFieldAutoSize mode;
        const char* font;
    };
    for (const Auto& a : {Auto{TextFieldAutoSize::Left, "HelveticaNeue-Light"},
                          Auto{TextFieldAutoSize::Center, "ArialRoundedMTBold"},
                          Auto{TextFieldAutoSize::Right, "HelveticaNeue-Bold"}}) {
        auto tf = field("Taille auto", format(a.font, 14, 0x922B21));
        tf->setX(100);
        tf->setY(y);
        // The narrow width comes before the auto-size so that the field has something to grow
        // from: Left extends from x = 100, Center spreads around 105 and Right keeps its edge at
        // 110.
        tf->setWidth(10);
        tf->setAutoSize(a.mode);
        y += 16;
        stage->addChild(tf);
    }
    auto result = Snapshot::compareStage(*stage, stored("text-align.png"));
    EXPECT_TRUE(result.ok) << result.message;
}

TEST(TextField, HtmlSnapshot) {
    EventLoop loop(std::make_unique<VirtualClock>());
    auto stage = std::make_shared<Stage>(loop, 200, 120);
    auto tf = field("", format("ArialRoundedMTBold", 13, 0x000000));
    tf->setWordWrap(true);
    tf->setMultiline(true);
    tf->setWidth(196);
    tf->setHeight(116);
    tf->setX(2);
    tf->setY(2);
    // Mixes paragraph alignment, nested font changes, and named, decimal and hexadecimal entities.
    // The escaped "script" must appear as plain characters and not be taken as a tag.
    tf->setHtmlText(
        "<p align='center'><b>Priorité</b> à <font color='#C0392B' size='16'>droite</font></p>"
        "<p>Le <i>conducteur</i> cède le passage&nbsp;: <u>toujours</u>.<br>&lt;script&gt; reste du "
        "texte</p><p align='right'><font face='HelveticaNeue-Light' size='12'>fin &#233;&#x2026;</font></p>");
    stage->addChild(tf);
    auto result = Snapshot::compareStage(*stage, stored("text-html.png"));
    EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace platform
