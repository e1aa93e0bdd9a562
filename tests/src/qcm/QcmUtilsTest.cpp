/*
 * Checks the layout helpers that scale display objects by the run's ratio, fit a text field to one
 * line, change its font and build buttons from a stretched bitmap. The ratio is static in MainQcm,
 * so the tests that depend on it set it before calling a helper, and TearDown resets it. Text
 * widths depend on the font, so sizes that involve text are worked out from the field's own
 * measurements instead of being fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/BitmapData.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/QcmUtils.h"

namespace qcm {
namespace {

using platform::Shape;
using platform::Sprite;
using platform::TextField;

// The rectangle is drawn from the shape's own origin and the position is set on the shape, so
// scaled position and scaled size can be checked separately.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x336699, 1);
    shape->graphics().drawRect(0, 0, w, h);
    shape->graphics().endFill();
    shape->setX(x);
    shape->setY(y);
    return shape;
}

// The default format is set before the text, so the text takes it. With multiline on, the field
// also wraps at its width of 80.
std::shared_ptr<TextField> field(const std::string& text, double size, bool multiline = false) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(platform::TextFormat("HelveticaNeue", size));
    tf->setMultiline(multiline);
    tf->setWordWrap(multiline);
    tf->setX(10);
    tf->setY(5);
    tf->setWidth(80);
    tf->setHeight(30);
    tf->setText(text);
    return tf;
}

class QcmUtilsTest : public ::testing::Test {
  protected:
    void TearDown() override { MainQcm::reset(); }
    platform::testing::Headless h{320, 480, 30};
};

TEST_F(QcmUtilsTest, ScalingByTheRunsRatio) {
    struct Case {
        double ratio;
        double x, y, w, h;
        // Expected size for a 13 point font: at a ratio of 1.5, 13 * 1.5 = 19.5 gives 19.
        double fontSize;
    };
    // Font sizes are rounded down; a ratio of 1 changes nothing.
    for (const Case& c :
         {Case{1, 3, 4, 10, 20, 13}, Case{1.5, 4.5, 6, 15, 30, 19}, Case{2, 6, 8, 20, 40, 26}}) {
        SCOPED_TRACE(c.ratio);
        MainQcm::ratio = c.ratio;
        auto shape = box(3, 4, 10, 20);
        QcmUtils::changePropRatio(*shape);
        EXPECT_DOUBLE_EQ(shape->x(), c.x);
        EXPECT_DOUBLE_EQ(shape->y(), c.y);
        EXPECT_DOUBLE_EQ(shape->width(), c.w);
        EXPECT_DOUBLE_EQ(shape->height(), c.h);
        auto tf = field("Fermer", 13);
        QcmUtils::changePropRatio(*tf, false, false, false, false, true);
        EXPECT_EQ(tf->getTextFormat().size, c.fontSize);
        EXPECT_EQ(tf->defaultTextFormat().size, c.fontSize) << "text set later keeps the size";
    }
}

TEST_F(QcmUtilsTest, InnerRatioScalesDirectChildrenOnly) {
    MainQcm::ratio = 2;
    Sprite holder;
    auto tf = field("Question", 13);
    auto nested = std::make_shared<Sprite>();
    auto grandchild = box(2, 3, 10, 10);
    nested->addChild(grandchild);
    nested->setX(4);
    nested->setY(6);
    holder.addChild(tf);
    holder.addChild(nested);
    QcmUtils::changeInnerRatio(holder);
    EXPECT_EQ(tf->x(), 20);
    EXPECT_EQ(tf->y(), 10);
    EXPECT_EQ(tf->width(), 80) << "a text field keeps its box";
    EXPECT_EQ(tf->getTextFormat().size, 26);
    EXPECT_EQ(nested->x(), 8);
    EXPECT_EQ(nested->y(), 12);
    EXPECT_DOUBLE_EQ(nested->width(), 20);
    EXPECT_DOUBLE_EQ(nested->height(), 20);
    // The grandchild keeps its own numbers because it already grows with its parent: nested goes
    // from 10 to 20 wide by its own scale. Scaling the grandchild as well would enlarge it twice.
    EXPECT_EQ(grandchild->x(), 2);
    EXPECT_EQ(grandchild->width(), 10);
}

TEST_F(QcmUtilsTest, OneLineFitAndFont) {
    auto tf = field("Une première ligne assez longue pour passer à la suivante", 13, true);
    // The text has to wrap first, otherwise fitting it to one line would prove nothing.
    ASSERT_GT(tf->numLines(), 1);
    // Measured before the call, because the new width can change where the lines break.
    const platform::TextLineMetrics line = tf->getLineMetrics(0);
    QcmUtils::setAutoSizeOneLine(*tf);
    EXPECT_DOUBLE_EQ(tf->height(), line.height + line.descent - line.leading);
    EXPECT_DOUBLE_EQ(tf->width(), line.width + 13);

    QcmUtils::setFont(*tf, "HelveticaNeue-Bold");
    EXPECT_EQ(tf->getTextFormat().font, "HelveticaNeue-Bold");
    EXPECT_EQ(tf->defaultTextFormat().font, "HelveticaNeue-Bold");
    EXPECT_EQ(tf->defaultTextFormat().size, 13);
}

TEST_F(QcmUtilsTest, ThreeSliceButtons) {
    MainQcm::ratio = 2;
    auto bitmap = platform::BitmapData::create(30, 20).value();
    Sprite background;
    auto placeholder = box(0, 0, 5, 5);
    background.addChild(placeholder);
    TextField label;
    label.setDefaultTextFormat(platform::TextFormat("HelveticaNeue", 12));

    ASSERT_TRUE(QcmUtils::setBt(background, label, *bitmap, "Valider").ok());
    const double labelWidth = label.width();
    EXPECT_FALSE(label.mouseEnabled());
    EXPECT_EQ(label.text(), "Valider");
    EXPECT_EQ(label.x(), 52);
    ASSERT_EQ(background.numChildren(), 1);
    EXPECT_NE(background.getChildAt(0), placeholder) << "the stretched bitmap replaces the first child";
    // The width is rounded down in unscaled pixels and then multiplied by the ratio. With a label
    // 41.5 wide, (52 + 41.5 + 52) / 2 = 72.75 becomes 72, which gives 144.
    EXPECT_DOUBLE_EQ(background.getChildAt(0)->width(), std::floor((52 + labelWidth + 52) / 2) * 2);
    EXPECT_DOUBLE_EQ(background.getChildAt(0)->height(), 40);
    EXPECT_DOUBLE_EQ(label.y(), (40 - label.height()) / 2);

    ASSERT_TRUE(
        QcmUtils::setBtWF(background, label, *bitmap, "Ok", platform::TextFormat("HelveticaNeue", 12)).ok());
    // Here the button width is fixed at 200 and the label is centred on 100. A label 31 wide would
    // start at 100 - 15.5 = 84.5, rounded to 85.
    EXPECT_EQ(label.x(), std::round(100 - label.width() / 2));
    ASSERT_EQ(background.numChildren(), 1);
    EXPECT_DOUBLE_EQ(background.getChildAt(0)->width(), 200);

    // A width the stretch cannot make leaves the background as it was.
    auto before = background.getChildAt(0);
    EXPECT_FALSE(QcmUtils::setBtWF(background, label, *bitmap, "Ok", std::nullopt, 0.2).ok());
    EXPECT_EQ(background.getChildAt(0), before);
}

}  // namespace
}  // namespace qcm
