/*
 * Puts display objects through the AppUtils scaling calls and compares the resulting geometry with
 * worked numbers. Most tests set the static AppData::ratio first, build objects with box() or
 * label(), make the call and read positions, sizes and font sizes back. The expected values lean
 * on the fixed geometry those two helpers give. The last test fits a field to one line and
 * compares its width with the field's own line metrics, so no font measurement is written into the
 * test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/shell/utils/AppUtils.h"

namespace shell {
namespace {

using appdata::AppData;
using platform::Shape;
using platform::Sprite;
using platform::TextField;

// The rectangle is drawn from the shape's own origin, so x and y are purely its position and w and
// h purely its size.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x336699, 1);
    shape->graphics().drawRect(0, 0, w, h);
    shape->graphics().endFill();
    shape->setX(x);
    shape->setY(y);
    return shape;
}

// The default format is set before the text, so that the text takes it. Position (10, 5) and box
// 80 x 30 are the base of later numbers, such as 80 * 1.5 = 120.
std::shared_ptr<TextField> label(const std::string& text, double size) {
    auto field = std::make_shared<TextField>();
    platform::TextFormat format("HelveticaNeue", size);
    field->setDefaultTextFormat(format);
    field->setText(text);
    field->setX(10);
    field->setY(5);
    field->setWidth(80);
    field->setHeight(30);
    return field;
}

class AppUtilsTest : public ::testing::Test {
  protected:
    // The ratio is static: without the reset, one test's value would carry over to the next test
    // in the same process.
    void TearDown() override { AppData::reset(); }
    platform::testing::Headless h{320, 480, 30};
};

TEST_F(AppUtilsTest, ChangePropRatioScalesTheChosenPropertiesEachTimeItIsCalled) {
    // Each row gives the ratio, the four property flags, the number of calls and the expected
    // geometry. The row with two calls shows that scaling compounds: x goes 3, 6, 12 and height
    // 20, 40, 80.
    const struct {
        double ratio;
        bool x, y, width, height;
        int calls;
        double ex, ey, ew, eh;
    } cases[] = {
        {2, true, true, true, true, 1, 6, 8, 20, 40},     {2, true, true, false, false, 1, 6, 8, 10, 20},
        {1, true, true, true, true, 1, 3, 4, 10, 20},     {2, true, true, true, true, 2, 12, 16, 40, 80},
        {1.5, false, true, true, false, 1, 3, 6, 15, 20},
    };
    for (const auto& c : cases) {
        AppData::ratio = c.ratio;
        auto shape = box(3, 4, 10, 20);
        for (int i = 0; i < c.calls; ++i) {
            AppUtils::changePropRatio(*shape, c.x, c.y, c.width, c.height);
        }
        EXPECT_DOUBLE_EQ(shape->x(), c.ex);
        EXPECT_DOUBLE_EQ(shape->y(), c.ey);
        EXPECT_DOUBLE_EQ(shape->width(), c.ew);
        EXPECT_DOUBLE_EQ(shape->height(), c.eh);
    }
}

TEST_F(AppUtilsTest, ATextFieldKeepsItsGlyphsUnlessTheFontSizeIsAsked) {
    AppData::ratio = 1.5;
    auto field = label("Fermer", 13);
    AppUtils::changePropRatio(*field);
    EXPECT_DOUBLE_EQ(field->width(), 120);
    EXPECT_DOUBLE_EQ(field->height(), 45);
    EXPECT_EQ(field->getTextFormat().size, 13);

    // With the four geometry flags off, this call touches only the font size; 13 * 1.5 = 19.5 is
    // cut to 19.
    AppUtils::changePropRatio(*field, false, false, false, false, true);
    EXPECT_EQ(field->getTextFormat().size, 19) << "floor(13 * 1.5)";
    field->setText("Un autre texte");
    EXPECT_EQ(field->getTextFormat().size, 19) << "the size holds for text set later";

    AppData::ratio = 1;
    auto plain = label("Texte", 13.5);
    AppUtils::changePropRatio(*plain, true, true, true, true, true);
    EXPECT_EQ(plain->getTextFormat().size, 13) << "at ratio 1 only the fraction goes";
}

TEST_F(AppUtilsTest, ChangeInnerRatioScalesTheChildrenNotTheContainerNorItsGrandchildren) {
    AppData::ratio = 2;
    // Position, font size and child scale must come out the same for both values of fit; only the
    // label's box differs.
    for (bool fit : {false, true}) {
        SCOPED_TRACE(fit ? "fitted to one line" : "box kept");
        Sprite button;
        button.setX(7);
        auto background = box(1, 2, 50, 20);
        auto field = label("Charger", 12);
        auto inner = std::make_shared<Sprite>();
        auto grandchild = box(4, 4, 5, 5);
        inner->addChild(grandchild);
        button.addChild(background);
        button.addChild(field);
        button.addChild(inner);
        AppUtils::changeInnerRatio(button, fit);

        EXPECT_DOUBLE_EQ(button.x(), 7);
        EXPECT_DOUBLE_EQ(background->x(), 2);
        EXPECT_DOUBLE_EQ(background->width(), 100);
        EXPECT_DOUBLE_EQ(field->x(), 20);
        EXPECT_DOUBLE_EQ(field->y(), 10);
        // The font size follows the ratio here without being asked for: 12 * 2 = 24.
        EXPECT_EQ(field->getTextFormat().size, 24);
        // The grandchild's own x stays 4, yet it shows at 4 * 2 = 8 in the button, because its
        // parent's scale is 2.
        EXPECT_DOUBLE_EQ(grandchild->x(), 4) << "grandchildren move with their parent's scale only";
        EXPECT_DOUBLE_EQ(inner->scaleX(), 2);
        if (!fit) {
            // Unfitted, the label moves and its glyphs grow, but its box stays 80 x 30.
            EXPECT_DOUBLE_EQ(field->width(), 80);
            EXPECT_DOUBLE_EQ(field->height(), 30);
        } else {
            platform::TextLineMetrics line = field->getLineMetrics(0);
            EXPECT_DOUBLE_EQ(field->height(), line.height + line.descent - line.leading);
            // The 24 added to the line width equals the scaled font size.
            EXPECT_DOUBLE_EQ(field->width(), line.width + 24);
        }
    }
}

TEST_F(AppUtilsTest, OneLineFitMeasuresTheFirstLineWithItsMargins) {
    auto field = label("court", 10);
    // Needed for the line break in the second text to start a line of its own.
    field->setMultiline(true);
    platform::TextFormat margins;
    margins.leftMargin = 3;
    margins.rightMargin = 4;
    margins.indent = 5;
    margins.blockIndent = 6;
    field->setTextFormat(margins);
    // The fit runs before the metrics are read, so both describe the field in its fitted state.
    const double oneLine = [&] {
        AppUtils::setAutoSizeOneLine(*field);
        return field->width();
    }();
    platform::TextLineMetrics first = field->getLineMetrics(0);
    EXPECT_DOUBLE_EQ(oneLine, first.width + 3 + 4 + 5 + 6 + 10);

    field->setText("court\nune seconde ligne bien plus longue");
    // Applied again after the text is replaced, so that the second measurement has the same
    // margins in force.
    field->setTextFormat(margins);
    AppUtils::setAutoSizeOneLine(*field);
    // 28 is the same sum as above: 3 + 4 + 5 + 6 + 10.
    EXPECT_DOUBLE_EQ(field->width(), field->getLineMetrics(0).width + 28) << "line 1 is not measured";
}

}  // namespace
}  // namespace shell
