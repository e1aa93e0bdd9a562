/*
 * Tries the clips drawn in scrollCombo.svg together with the classes that run them. The fixture
 * loads the document into a clip library; tests create clips by name, put them on a 500 by 500
 * headless stage and work them through ScrollMe or Cbox with wheel and taps. The expected numbers
 * come from the sizes and child names in the artwork, so changing the drawing can break these
 * tests without any change to the code.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/ui/Cbox.h"
#include "src/ui/ScrollMe.h"

namespace ui {
namespace {

using platform::DisplayObjectContainer;
using platform::MouseEvent;

// An item on the item clip, as an application would bind it: its name in the clip's "tf", and
// its frames 1 at rest, 3 selected.
class ClipItem : public platform::MovieClip, public IItemList {
  public:
    platform::DisplayObjectContainerPtr movieclip() const override {
        return std::static_pointer_cast<DisplayObjectContainer>(
            const_cast<ClipItem*>(this)->sharedFromThis());
    }
    int id() const override { return itemId; }
    // Ten times the id, so that a test can tell the data of a selection from its id: item 2
    // carries 20.
    std::any data() const override { return itemId * 10; }
    std::string getName() const override {
        auto tf = child<platform::TextField>("tf");
        return tf ? tf->text() : "";
    }
    void setSize(double, double) override {}
    void setName(const std::string& pName) override {
        if (auto tf = child<platform::TextField>("tf")) {
            tf->setText(pName);
        }
    }
    void setData(std::any) override {}
    void rollOut() override {}
    void rollOver() override {}
    void press() override {}
    void lock(bool pLocked) override { gotoAndStop(pLocked ? 3 : 1); }

    int itemId = 0;
};

class AuthoredClipsTest : public ::testing::Test {
  protected:
    AuthoredClipsTest() {
        // Creating mcCboxItem has to yield a ClipItem, because the combo box test asks for that
        // type with createAs.
        library.bindClass("mcCboxItem", [] { return std::make_shared<ClipItem>(); });
        auto bytes = platform::FileSystem::readBytes(ROADCODE_SOURCE_DIR "/assets/handset/scrollCombo.svg");
        // EXPECT is used because googletest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(bytes.ok());
        EXPECT_TRUE(library.addDocumentBytes(bytes.value()).ok());
    }
    platform::DisplayObjectContainerPtr make(const char* name) {
        return library.createAs<DisplayObjectContainer>(name).value();
    }

    platform::testing::Headless host{500, 500};
    platform::Library library;
};

TEST_F(AuthoredClipsTest, TheScrollBarClipsScrollAMaskedList) {
    auto zone = make("mcScrollZone");
    auto bar = make("mcScrollBar");
    auto content = std::make_shared<platform::Sprite>();
    content->graphics().beginFill(0x3366CC);
    content->graphics().drawRect(0, 0, 300, 600);
    bar->setX(310);
    for (const auto& object : {platform::DisplayObjectPtr(content), platform::DisplayObjectPtr(zone),
                               platform::DisplayObjectPtr(bar)}) {
        host.stage().addChild(object);
    }
    ScrollMe scroll(content, bar, zone, true, true);
    EXPECT_EQ(content->mask(), zone->getChildByName("msk"));
    EXPECT_DOUBLE_EQ(bar->getChildByName("bt")->height(), 67);  // 200 / 600 of a 200 px track
    EXPECT_DOUBLE_EQ(scroll.contentTravel(), 400);
    // A 600 px content in a 200 px zone leaves 400 px of travel. The wheel's -8 asks for 40 px of
    // it, 5 px a unit, which makes the coefficient 0.1; the content itself is read after eight
    // frames, at -40.
    host.wheel(150, 100, -8);
    EXPECT_DOUBLE_EQ(scroll.getCoefScroll(), 40.0 / 400);
    host.advanceFrames(8);
    EXPECT_DOUBLE_EQ(content->y(), -40);
}

TEST_F(AuthoredClipsTest, TheComboBoxClipListsBoundItems) {
    auto clip = make("mcCbox");
    clip->setX(20);
    clip->setY(20);
    host.stage().addChild(clip);
    Cbox cbox(clip, "mcCboxItem", MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP);
    for (int i = 1; i <= 3; ++i) {
        auto item = library.createAs<ClipItem>("mcCboxItem").value();
        item->itemId = i;
        item->setName("Choix " + std::to_string(i));
        ASSERT_TRUE(cbox.addItem(item).ok());
    }
    auto panel = clip->child<DisplayObjectContainer>("list_mc")->getChildByName("fd");
    EXPECT_DOUBLE_EQ(panel->height(), 3 * 30 + 6);
    EXPECT_DOUBLE_EQ(panel->width(), 206);
    cbox.setDefault(std::string("Choisir"), true);
    auto shown = std::dynamic_pointer_cast<IItemList>(clip->getChildByName("itemSelected"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getName(), "Choisir");

    platform::testing::EventRecorder changes;
    changes.watch(cbox, Cbox::ON_CHANGE);
    host.tap(100, 35);  // on the box
    host.advance(300);
    // 20 is the clip's y, 34 the way down to the first item, 30 the height of that item and 15
    // half of the second. The 300 ms before this tap give the list time to open.
    host.tap(100, 20 + 34 + 30 + 15);  // the second item of the open list
    EXPECT_EQ(changes.count(Cbox::ON_CHANGE), 1);
    EXPECT_EQ(cbox.idSelected, 2);
    EXPECT_EQ(std::any_cast<int>(cbox.dataSelected), 20);
    EXPECT_EQ(shown->getName(), "Choix 2");
    // Index 1 is the item with id 2, as indexes start at 0; frame 3 is the one that lock(true)
    // shows.
    EXPECT_EQ(std::static_pointer_cast<ClipItem>(cbox.getItemAt(1))->currentFrame(), 3);
}

}  // namespace
}  // namespace ui
