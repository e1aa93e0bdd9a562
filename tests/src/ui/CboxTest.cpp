/*
 * Exercises the combo box on a clip put together from plain shapes, so that the expected
 * coordinates can be worked out by hand. The fixture adds a selected item, an opener and a list
 * panel under their instance names and hands the clip to a Cbox; tests then add items, tap through
 * the headless host and read back order, positions, locks and the shown name. Opening and closing
 * take time, so the clock is advanced by 300 ms before the list's place is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "src/ui/Cbox.h"

namespace ui {
namespace {

using platform::MouseEvent;

// Draws from the shape's own origin and places it through x and y, because the list's layout works
// with the position of its background, here -2, as well as its size.
platform::ShapePtr rect(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<platform::Shape>();
    s->setName(name);
    s->graphics().beginFill(0xCCCCCC);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// An item of 100 x 20 that logs what the combo box asks of it.
class TestItem : public platform::Sprite, public IItemList {
  public:
    TestItem(int id, std::string name, std::vector<std::string>* log)
        : _id(id), _name(std::move(name)), _log(log) {
        addChild(rect("fd", 0, 0, 100, 20));
    }
    platform::DisplayObjectContainerPtr movieclip() const override {
        return std::static_pointer_cast<platform::DisplayObjectContainer>(
            const_cast<TestItem*>(this)->sharedFromThis());
    }
    int id() const override { return _id; }
    std::any data() const override { return std::string("data of ") + _name; }
    std::string getName() const override { return _name; }
    void setSize(double, double) override {}
    void setName(const std::string& name) override { _name = name; }
    void setData(std::any) override {}
    void rollOut() override { note("out"); }
    void rollOver() override { note("over"); }
    void press() override { note("press"); }
    // Only locking is logged. Unlocking leaves no entry, so tests check it through locked().
    void lock(bool locked) override {
        _locked = locked;
        if (locked) {
            note("lock");
        }
    }
    bool locked() const { return _locked; }

  private:
    // The log may be null, as it is for the selected item; calls are then not recorded.
    void note(const std::string& what) {
        if (_log) {
            _log->push_back(_name + " " + what);
        }
    }
    int _id;
    std::string _name;
    std::vector<std::string>* _log;
    bool _locked = false;
};

// A combo box at (50, 50): an opener of 100 x 20 over the selected item, and a list panel
// below whose background sits 2 px up and left of the list, as its margin.
class CboxTest : public ::testing::Test {
  protected:
    CboxTest() {
        mc->setX(50);
        mc->setY(50);
        // The item's own setName is its shown name; the instance name is the display object's.
        static_cast<platform::DisplayObject&>(*selected).setName("itemSelected");
        mc->addChild(selected);
        // The opener lies over the selected item, so that a press on the name opens the list too.
        mc->addChild([] {
            auto bt = std::make_shared<platform::Sprite>();
            bt->setName("bt");
            bt->addChild(rect("fd", 0, 0, 100, 20));
            return bt;
        }());
        listMc->setName("list_mc");
        listMc->setY(20);
        listMc->addChild(rect("fd", -2, -2, 104, 10));
        mc->addChild(listMc);
        host.stage().addChild(mc);
        // Built last, once the named children are in place. The 5 is the gap between items: with
        // items 20 px high the rows start at 0, 25 and 50.
        cbox = std::make_shared<Cbox>(mc, "ItemTest", MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, 5);
    }

    std::shared_ptr<TestItem> add(int id, const std::string& name) {
        auto item = std::make_shared<TestItem>(id, name, &log);
        EXPECT_TRUE(cbox->addItem(item).ok());
        return item;
    }
    std::string order() const {
        std::string names;
        for (int i = 0; i < cbox->numItems(); ++i) {
            names += cbox->getItemAt(i)->getName();
        }
        return names;
    }
    void open() {
        // The point 60, 60 is on the opener, which covers 50 to 150 across and 50 to 70 down on
        // the stage.
        host.tap(60, 60);
        host.advance(300);
    }

    platform::testing::Headless host{400, 400};
    platform::SpritePtr mc = std::make_shared<platform::Sprite>();
    std::shared_ptr<TestItem> selected = std::make_shared<TestItem>(0, "", nullptr);
    platform::SpritePtr listMc = std::make_shared<platform::Sprite>();
    std::shared_ptr<Cbox> cbox;
    std::vector<std::string> log;
};

TEST_F(CboxTest, ChangeItemPosPutsTheItemBeforeTheOneAtTheTarget) {
    struct Case {
        int from, to;
        std::string order;
    };
    // The target index refers to the order before the move: 0 to 2 puts a in front of c and gives
    // bacd. A target of 4, the number of items, means the end. A source outside the list, such as
    // 5 or -1, changes nothing.
    const std::vector<Case> cases = {
        {0, 2, "bacd"}, {3, 1, "adbc"}, {1, 1, "abcd"},  {0, 4, "bcda"},
        {2, 0, "cabd"}, {5, 0, "abcd"}, {-1, 2, "abcd"},
    };
    for (const auto& c : cases) {
        // A new box starts each case from an empty list, so the moves of one case do not carry
        // over into the next.
        cbox = std::make_shared<Cbox>(mc, "ItemTest", MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, 5);
        for (const char* name : {"a", "b", "c", "d"}) {
            add(0, name);
        }
        cbox->changeItemPos(c.from, c.to);
        EXPECT_EQ(order(), c.order) << c.from << " -> " << c.to;
        // The list is laid out again in the new order.
        for (int i = 0; i < cbox->numItems(); ++i) {
            auto display = std::dynamic_pointer_cast<platform::DisplayObject>(cbox->getItemAt(i));
            EXPECT_EQ(cbox->listHolder()->getChildIndex(display.get()), i);
            EXPECT_EQ(display->y(), i * 25);
        }
    }
}

TEST_F(CboxTest, AddRemoveAndInsert) {
    add(1, "a");
    add(2, "c");
    auto b = std::make_shared<TestItem>(3, "b", &log);
    EXPECT_TRUE(cbox->addItemAt(b, 1).ok());
    EXPECT_EQ(order(), "abc");
    cbox->removeItemAt(0);
    // Index 7 is outside the list and is ignored, so b and c both stay.
    cbox->removeItemAt(7);
    EXPECT_EQ(order(), "bc");
    EXPECT_EQ(cbox->getItemAt(2), nullptr);
    EXPECT_EQ(cbox->listHolder()->numChildren(), 2);
    // Clearing takes the items off the display but not out of the box, which still counts two.
    cbox->clearList();
    EXPECT_EQ(cbox->listHolder()->numChildren(), 0);
    EXPECT_EQ(cbox->numItems(), 2);

    // An item that is no display object cannot join the list.
    struct Bare : IItemList {
        platform::DisplayObjectContainerPtr movieclip() const override { return nullptr; }
        int id() const override { return 0; }
        std::any data() const override { return {}; }
        std::string getName() const override { return "bare"; }
        void setSize(double, double) override {}
        void setName(const std::string&) override {}
        void setData(std::any) override {}
        void rollOut() override {}
        void rollOver() override {}
        void press() override {}
        void lock(bool) override {}
    };
    EXPECT_FALSE(cbox->addItem(std::make_shared<Bare>()).ok());
    EXPECT_EQ(cbox->numItems(), 2);
}

TEST_F(CboxTest, LayoutStacksItemsAndSizesThePanelShutAboveTheMask) {
    auto fd = listMc->getChildByName("fd");
    const auto& mask = cbox->listMask();
    EXPECT_EQ(listMc->mask(), mask);
    EXPECT_EQ(mask->x(), 0);
    EXPECT_EQ(mask->y(), 18);  // the list's y plus its background's
    EXPECT_DOUBLE_EQ(mask->height(), 10 + 10);
    EXPECT_FALSE(listMc->visible());

    cbox->updateList();  // no item: nothing changes
    EXPECT_DOUBLE_EQ(fd->height(), 10);
    EXPECT_EQ(listMc->y(), 20);

    add(1, "a");
    add(2, "b");
    add(3, "c");
    // Items at 0, 25, 50: a list 70 high, with a 2 px margin all round.
    EXPECT_DOUBLE_EQ(fd->height(), 74);
    EXPECT_DOUBLE_EQ(fd->width(), 104);
    // Shut, the panel lies wholly above the mask: with the list at -56 its background spans -58 to
    // 16, and the mask begins at 18.
    EXPECT_EQ(listMc->y(), 18 - 74);
    EXPECT_DOUBLE_EQ(mask->height(), 80);

    open();
    EXPECT_TRUE(listMc->visible());
    // Open, the top of the background meets the top of the mask at 18, and its 74 px fit into the
    // mask's 80.
    EXPECT_DOUBLE_EQ(listMc->y(), 18 + 2);
    cbox->closeList();
    host.advance(300);
    EXPECT_DOUBLE_EQ(listMc->y(), 18 - 74 - 2);
    // A closed list is hidden by the mask alone; once opened, it stays visible as a display
    // object.
    EXPECT_TRUE(listMc->visible());
}

TEST_F(CboxTest, PickingAnItemSelectsItAndSaysSoOnce) {
    add(1, "a");
    auto b = add(2, "b");
    auto c = add(3, "c");
    // Locked beforehand to show that picking b unlocks c. The log is cleared next so that this
    // lock does not appear in it.
    c->lock(true);
    log.clear();
    platform::testing::EventRecorder changes;
    changes.watch(*cbox, Cbox::ON_CHANGE);

    open();
    // The clip is at 50, the list 20 below it, b's row 25 further down, and 10 more reaches its
    // middle.
    host.tap(100, 50 + 20 + 25 + 10);  // on b
    EXPECT_EQ(changes.count(Cbox::ON_CHANGE), 1);
    EXPECT_EQ(cbox->idSelected, 2);
    EXPECT_EQ(std::any_cast<std::string>(cbox->dataSelected), "data of b");
    EXPECT_TRUE(b->locked());
    EXPECT_FALSE(c->locked());
    EXPECT_EQ(selected->getName(), "b");
    EXPECT_EQ(log, (std::vector<std::string>{"b over", "b press", "b lock"}));
    host.advance(300);
    EXPECT_DOUBLE_EQ(listMc->y(), 18 - 74 - 2);  // closed again
}

TEST_F(CboxTest, TheCloseEventClosesOnlyOutsideTheClip) {
    add(1, "a");
    open();
    host.press(300, 300);
    host.release(300, 300);
    host.advance(300);
    // One item makes a panel of 20 + 4 = 24 px, so the shut list stands at 18 - 24 - 2 = -8.
    EXPECT_DOUBLE_EQ(listMc->y(), 18 - 20 - 4 - 2);
    open();
    host.press(140, 55);
    host.release(140, 55);  // on the opener, inside the clip: it stays open
    host.advance(300);
    EXPECT_DOUBLE_EQ(listMc->y(), 20);
}

TEST_F(CboxTest, SetDefaultSelectsByIdOrShowsAText) {
    auto a = add(1, "a");
    auto b = add(2, "b");
    platform::testing::EventRecorder changes;
    changes.watch(*cbox, Cbox::ON_CHANGE);
    cbox->setDefault(2);
    EXPECT_TRUE(b->locked());
    EXPECT_EQ(selected->getName(), "b");
    cbox->setDefault(std::string("1"));  // ids compare loosely
    EXPECT_TRUE(a->locked());
    EXPECT_FALSE(b->locked());
    // With true as the second argument the string is a text to show and not an id to look up, so a
    // keeps its lock.
    cbox->setDefault(std::string("Choisir"), true);
    EXPECT_EQ(selected->getName(), "Choisir");
    EXPECT_TRUE(a->locked());
    cbox->setDefault(9);  // no such item: nothing changes
    EXPECT_TRUE(a->locked());
    EXPECT_EQ(changes.count(Cbox::ON_CHANGE), 0);
    // Still -1 although a is locked: setDefault changes the lock and the shown name without
    // counting as a pick, so a default cannot be read back from idSelected.
    EXPECT_EQ(cbox->idSelected, -1);
}

}  // namespace
}  // namespace ui
