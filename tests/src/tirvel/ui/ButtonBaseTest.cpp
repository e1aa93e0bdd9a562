/*
 * Presses, leaves and releases buttons through a simulated pointer and checks both the colour
 * transform set on their background and the pixels that come out of the renderer. Most tests draw
 * a small button in code; one loads a real one from the asset library, and the last group builds
 * buttons from bitmaps. The layout flag and the ratio are static application data, so a test that
 * changes one puts it back for those that follow. The layout flag must be set before a button is
 * built, since the button keeps what it found then.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/display/Shape.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/appdata/AppData.h"
#include "src/tirvel/ui/ButtonBase.h"
#include "src/tirvel/ui/ButtonBaseColOffset.h"
#include "src/tirvel/ui/ButtonBaseCollOffset2.h"
#include "src/tirvel/ui/ButtonIcoGen.h"

namespace tirvel::ui {
namespace {

using platform::ColorTransform;

ColorTransform offsets(double v) {
    ColorTransform ct;
    // The multipliers keep their defaults, so the offset is simply added: grey 0x80 is 128, and
    // 128 - 25 = 103, which is 0x67.
    ct.redOffset = ct.greenOffset = ct.blueOffset = v;
    return ct;
}

ColorTransform solid(uint32_t rgb) {
    ColorTransform ct;
    // Replaces the colour instead of shifting it, so the grey that was drawn no longer matters.
    ct.setColor(rgb);
    return ct;
}

// A 100 x 40 button at (10, 10) drawn in code as the editor draws one: a grey background `fd`
// and a label `tf`.
template <class Button>
std::shared_ptr<Button> drawnButton() {
    auto button = std::make_shared<Button>();
    auto fd = std::make_shared<platform::Shape>();
    // The tests, and the buttons' looks, depend on these child names.
    fd->setName("fd");
    fd->graphics().beginFill(0x808080);
    fd->graphics().drawRect(0, 0, 100, 40);
    fd->graphics().endFill();
    button->addChild(fd);
    auto tf = std::make_shared<platform::TextField>();
    tf->setName("tf");
    tf->setText("OK");
    tf->setX(60);
    tf->setY(10);
    tf->setWidth(30);
    tf->setHeight(20);
    // Added after the background, so it lies on top. On the stage it covers x 70-100 and y 20-40,
    // which leaves (20, 20) on bare background.
    button->addChild(tf);
    button->setX(10);
    button->setY(10);
    return button;
}

struct LookCase {
    std::string name;
    std::function<std::shared_ptr<PressableClip>()> make;
    ColorTransform pressed, released;
    uint32_t pressedPixel, releasedPixel;
    // Empty means that the text colour is not checked for that button.
    std::optional<uint32_t> pressedText, releasedText;
};

class PressedLook : public ::testing::TestWithParam<LookCase> {
  protected:
    void SetUp() override { appdata::AppData::isTabletLayout = false; }

    platform::testing::Headless host{200, 100};
    platform::Renderer renderer;

    uint32_t pixelAt(int x, int y) {
        // Renders the stage anew on each call, so the pixel shows the state of that moment.
        renderer.render(host.stage());
        return renderer.image()->getPixel(x, y);
    }
};

TEST_P(PressedLook, FollowsThePointerOnItsBackground) {
    const LookCase& c = GetParam();
    auto button = c.make();
    host.stage().addChild(button);
    auto fd = button->getChildByName("fd");
    auto tf = button->child<platform::TextField>("tf");
    auto expectLook = [&](const ColorTransform& ct, uint32_t pixel, std::optional<uint32_t> text) {
        // The transform and the pixel are checked apart: the first shows what the button set, the
        // second that it reaches the screen.
        EXPECT_EQ(fd->colorTransform(), ct);
        EXPECT_EQ(pixelAt(20, 20), pixel);
        if (text) {
            EXPECT_EQ(tf->textColor(), *text);
        }
    };

    host.press(20, 20);
    expectLook(c.pressed, c.pressedPixel, c.pressedText);
    host.release(20, 20);
    expectLook(c.released, c.releasedPixel, c.releasedText);

    // The pointer leaving a pressed button gives the released look at once.
    host.press(20, 20);
    // The button spans x 10-110 and y 10-50 on the stage, so this point is well outside it.
    host.move(180, 90);
    expectLook(c.released, c.releasedPixel, c.releasedText);
    // Ends the press outside the button, so that no held pointer is left for the steps below.
    host.release(180, 90);

    // Code may set the looks too.
    button->setMouseDown();
    expectLook(c.pressed, c.pressedPixel, c.pressedText);
    button->setMouseOut();
    expectLook(c.released, c.releasedPixel, c.releasedText);
}

// The two offset buttons share the same figures, darkening 0x80 to 0x67 and back. The third swaps
// colours: white text on black while pressed, black text on white once released. Its released
// background is therefore white and not the drawn grey.
INSTANTIATE_TEST_SUITE_P(
    ButtonBases, PressedLook,
    ::testing::Values(LookCase{"CollOffset2Darkens", [] { return drawnButton<ButtonBaseCollOffset2>(); },
                               offsets(-25), offsets(0), 0x676767, 0x808080, std::nullopt, std::nullopt},
                      LookCase{"ColOffsetDarkens", [] { return drawnButton<ButtonBaseColOffset>(); },
                               offsets(-25), offsets(0), 0x676767, 0x808080, std::nullopt, std::nullopt},
                      LookCase{"ButtonBaseInverts", [] { return drawnButton<ButtonBase>(); }, solid(0x000000),
                               solid(0xFFFFFF), 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}),
    [](const ::testing::TestParamInfo<LookCase>& param) { return param.param.name; });

TEST(ButtonBases, ListenersComeWithTheStageAndStay) {
    platform::testing::Headless host{200, 100};
    auto button = drawnButton<ButtonBaseColOffset>();
    auto fd = button->getChildByName("fd");
    host.stage().addChild(button);
    // Leaving the stage and coming back is the point here: the button must still react after the
    // second arrival.
    host.stage().removeChild(button);
    host.stage().addChild(button);
    host.press(20, 20);
    EXPECT_EQ(fd->colorTransform(), offsets(-25));
    host.release(20, 20);
    EXPECT_EQ(fd->colorTransform(), offsets(0));
}

TEST(ButtonBases, ChildrenTakeNoPressesInTheHandsetLayoutOnly) {
    platform::testing::Headless host{200, 100};
    appdata::AppData::isTabletLayout = false;
    auto handset = drawnButton<ButtonBaseCollOffset2>();
    EXPECT_FALSE(handset->mouseChildren());

    appdata::AppData::isTabletLayout = true;
    auto tablet = drawnButton<ButtonBaseCollOffset2>();
    // Put back before the checks, so a failure cannot leave the tablet layout on for other tests;
    // the button built above keeps its tablet behaviour all the same.
    appdata::AppData::isTabletLayout = false;
    EXPECT_TRUE(tablet->mouseChildren());
    host.stage().addChild(tablet);
    auto fd = tablet->getChildByName("fd");
    // Pressed on the label, a child of its own: the press reaches the button all the same.
    host.press(75, 25);
    EXPECT_EQ(fd->colorTransform(), offsets(-25));
    // Leaving the label for the background is leaving a child: the look is released.
    host.move(20, 20);
    EXPECT_EQ(fd->colorTransform(), offsets(0));
    host.release(20, 20);
}

TEST(ButtonBases, TheLibraryButtonRestsOnItsFramesAndDarkensTheBackgroundShown) {
    platform::testing::Headless host{200, 100};
    platform::Library library;
    ASSERT_TRUE(library.addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/handset").ok());
    // Bound before the clip is created, so that the library builds it as this class and createAs
    // can return it as one.
    library.bindClass("btPlayqcm2", [] { return std::make_shared<ButtonBaseCollOffset2>(); });
    auto made = library.createAs<ButtonBaseCollOffset2>("btPlayqcm2");
    ASSERT_TRUE(made.ok()) << made.error().describe();
    auto button = made.value();
    for (const char* name : {"ico", "touchZone", "fd", "tf"}) {
        EXPECT_NE(button->getChildByName(name), nullptr) << name;
    }
    EXPECT_FALSE(button->mouseChildren());
    EXPECT_EQ(button->totalFrames(), 2);
    host.stage().addChild(button);
    // More frames than the clip's two, so a clip that played by itself would have left frame 1 or
    // gone round.
    host.advanceFrames(3);
    EXPECT_EQ(button->currentFrame(), 1);

    button->gotoAndStop(2);
    host.advanceFrames(3);
    EXPECT_EQ(button->currentFrame(), 2);
    EXPECT_EQ(button->child<platform::TextField>("tf")->text(), "Lecture");
    host.press(28, 24);
    // The background is looked up again after the frame change, so the one checked is the one that
    // frame 2 shows.
    EXPECT_EQ(button->getChildByName("fd")->colorTransform(), offsets(-25));
    host.release(28, 24);
    EXPECT_EQ(button->getChildByName("fd")->colorTransform(), offsets(0));
}

class IconButton : public ::testing::Test {
  protected:
    void SetUp() override { appdata::AppData::ratio = 2; }
    // The ratio is static; left at 2 it would double sizes in later tests.
    void TearDown() override { appdata::AppData::ratio = 1; }

    platform::testing::Headless host{200, 100};

    static platform::BitmapDataPtr filled(int w, int h, uint32_t argb) {
        return platform::BitmapData::create(w, h, true, argb).value();
    }
};

TEST_F(IconButton, PlacesTheIconOverAStretchedBackgroundAtTheRatio) {
    ButtonIcoGen button;
    auto fd = button.child<platform::Sprite>("fd");
    ASSERT_NE(fd, nullptr);
    // The background holder exists before create() and lies at the bottom, so the icon added later
    // is drawn over it.
    EXPECT_EQ(button.getChildIndex(fd.get()), 0);

    ASSERT_TRUE(button.create(filled(20, 30, 0xFF808080), filled(10, 12, 0xFFFF0000), 5).ok());
    ASSERT_EQ(fd->numChildren(), 1);
    auto background = std::dynamic_pointer_cast<platform::Bitmap>(fd->getChildAt(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->bitmapData()->width(), 20);  // 2 x 5 + 10 design pixels
    // The bitmap stays 20 pixels wide and is shown at twice its size, 20 x 2 = 40; the height goes
    // from 30 to 60 in the same way.
    EXPECT_DOUBLE_EQ(background->width(), 40);
    EXPECT_DOUBLE_EQ(background->height(), 60);

    ASSERT_EQ(button.numChildren(), 2);
    auto icon = std::dynamic_pointer_cast<platform::Bitmap>(button.getChildAt(1));
    ASSERT_NE(icon, nullptr);
    // The margin of 5 at ratio 2.
    EXPECT_DOUBLE_EQ(icon->x(), 10);
    EXPECT_DOUBLE_EQ(icon->y(), 18);  // (30 - 12) x 2 / 2
    EXPECT_DOUBLE_EQ(icon->width(), 20);
    EXPECT_DOUBLE_EQ(icon->height(), 24);
}

TEST_F(IconButton, DarkensItsBackgroundWhilePressed) {
    // Shared, unlike the button in the test above, because the stage takes part in owning its
    // children.
    auto button = std::make_shared<ButtonIcoGen>();
    ASSERT_TRUE(button->create(filled(20, 30, 0xFF808080), filled(10, 12, 0xFFFF0000), 5).ok());
    host.stage().addChild(button);
    platform::Renderer renderer;
    // The icon covers x 10-30 and y 18-42, so (4, 4) touches the background alone, while (15, 25)
    // below reads the icon.
    host.press(4, 4);
    renderer.render(host.stage());
    EXPECT_EQ(renderer.image()->getPixel(4, 4), 0x676767u);
    EXPECT_EQ(renderer.image()->getPixel(15, 25), 0xFF0000u);  // the icon is not darkened
    host.release(4, 4);
    renderer.render(host.stage());
    EXPECT_EQ(renderer.image()->getPixel(4, 4), 0x808080u);
}

TEST_F(IconButton, ABackgroundTooWideForTheIconLeavesTheButtonEmpty) {
    ButtonIcoGen button;
    // The icon and its margins need 2 x 2 + 4 = 8 pixels, far less than the 30 of the background,
    // so it cannot be stretched to fit.
    EXPECT_FALSE(button.create(filled(30, 30, 0xFF808080), filled(4, 4, 0xFFFF0000), 2).ok());
    // After the failure the empty background holder is still there, and no icon was added.
    EXPECT_EQ(button.numChildren(), 1);
    EXPECT_EQ(button.child<platform::Sprite>("fd")->numChildren(), 0);
}

}  // namespace
}  // namespace tirvel::ui
