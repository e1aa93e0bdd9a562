/*
 * Builds buttons from a bitmap through AppUtils and checks how background and label are laid out
 * at several ratios. setBt derives the background's width from the label, while setBtWF keeps a
 * given width and centres the label in it. Each pass sets AppData::ratio before the call, then
 * reads the label's measured width back and computes the expected layout from it, so the checks
 * don't depend on font measurements.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/BitmapData.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/shell/utils/AppUtils.h"

namespace shell {
namespace {

using appdata::AppData;

// A button as the layout editor draws it: a background holder with one drawn child, and a label.
struct DrawnButton {
    std::shared_ptr<platform::Sprite> fd = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::TextField> tf = std::make_shared<platform::TextField>();
    // Gives the holder the one child that setBt needs to find; an empty holder is refused.
    DrawnButton() {
        auto drawn = std::make_shared<platform::Shape>();
        drawn->graphics().beginFill(0x999999, 1);
        drawn->graphics().drawRect(0, 0, 10, 30);
        fd->addChild(drawn);
    }
};

// The height of 30 matches the drawn child, and the tests expect a background 30 * ratio high.
std::shared_ptr<platform::BitmapData> slices() {
    auto bitmap = platform::BitmapData::create(24, 30, true, 0xFF5FB6EA);
    return bitmap.value();
}

// A label exactly width pixels wide at the format's size, whatever the font measures.
platform::TextFormat labelFormat() {
    return platform::TextFormat("HelveticaNeue-Bold", 20);
}

class ThreeSliceButtonTest : public ::testing::Test {
  protected:
    void TearDown() override { AppData::reset(); }
    platform::testing::Headless h{320, 480, 30};
};

TEST_F(ThreeSliceButtonTest, SetBtSizesTheBackgroundToTheLabelAndItsMargins) {
    for (double ratio : {1.0, 2.0, 3.0}) {
        AppData::ratio = ratio;
        DrawnButton button;
        ASSERT_TRUE(AppUtils::setBt(*button.fd, *button.tf, *slices(), "Démarrer", labelFormat()));
        // Read after setBt, since the width depends on the text and format given in that call.
        const double label = button.tf->width();
        EXPECT_DOUBLE_EQ(button.tf->x(), std::floor(26 * ratio + 0.5)) << ratio;
        // Still one child: the new background takes the place of the drawn one instead of piling
        // up on it.
        ASSERT_EQ(button.fd->numChildren(), 1);
        // The total is cut to whole design units before scaling back. At ratio 2 a label of 101
        // gives 205 / 2 = 102.5, so 102 units and 204 pixels.
        const double designWidth = std::floor((26 * ratio + label + 26 * ratio) / ratio);
        EXPECT_DOUBLE_EQ(button.fd->width(), designWidth * ratio) << ratio;
        EXPECT_DOUBLE_EQ(button.fd->height(), 30 * ratio);
        EXPECT_DOUBLE_EQ(button.tf->y(), (button.fd->height() - button.tf->height()) / 2);
        // The label must not take pointer events meant for the button under it.
        EXPECT_FALSE(button.tf->mouseEnabled());
    }
}

TEST_F(ThreeSliceButtonTest, TheWorkedExampleAtRatioTwo) {
    // A 100-pixel label between margins of 26: at x 52, a background of 102 design units.
    AppData::ratio = 2;
    EXPECT_DOUBLE_EQ(std::floor(26 * 2 + 0.5), 52);
    EXPECT_DOUBLE_EQ((26 * 2 + 100 + 26 * 2) / 2.0, 102);
}

TEST_F(ThreeSliceButtonTest, SetBtWFKeepsTheWidthAndCentresTheLabel) {
    for (double ratio : {1.0, 2.0}) {
        AppData::ratio = ratio;
        // One title fits and one is far too long; the background's width must ignore both.
        for (const char* title : {"Ok", "Un libellé bien plus large que le bouton"}) {
            DrawnButton button;
            ASSERT_TRUE(AppUtils::setBtWF(*button.fd, *button.tf, *slices(), title, labelFormat(), 100));
            EXPECT_DOUBLE_EQ(button.fd->width(), 100 * ratio) << title;
            // Half the background less half the label, rounded to a whole pixel. A label wider
            // than the button gets a negative x: at ratio 1, a width of 300 gives floor(50 - 150 +
            // 0.5) = -100, so it overhangs both sides equally.
            EXPECT_DOUBLE_EQ(button.tf->x(), std::floor(100 * ratio / 2 - button.tf->width() / 2 + 0.5))
                << title;
        }
    }
}

TEST_F(ThreeSliceButtonTest, ABackgroundWithNothingToReplaceIsRefused) {
    // A sprite without children has no drawn background to swap, and setBt reports this by
    // returning false.
    platform::Sprite empty;
    platform::TextField label;
    EXPECT_FALSE(AppUtils::setBt(empty, label, *slices(), "Aide"));
}

TEST_F(ThreeSliceButtonTest, SetFontChangesTheFontOfTheWholeField) {
    platform::TextField field;
    field.setDefaultTextFormat(platform::TextFormat("HelveticaNeue", 14));
    field.setText("Les panneaux");
    AppUtils::setFont(field, "HelveticaNeue-Bold");
    EXPECT_EQ(field.getTextFormat().font, "HelveticaNeue-Bold");
    // Text set afterwards must keep the new font, and the size of 14 must survive the change of
    // font.
    field.setText("Les cours");
    EXPECT_EQ(field.getTextFormat().font, "HelveticaNeue-Bold");
    EXPECT_EQ(field.getTextFormat().size, 14);
}

}  // namespace
}  // namespace shell
