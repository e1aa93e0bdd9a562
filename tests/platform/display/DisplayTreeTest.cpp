/*
 * Checks the tree of display objects: how children are placed and moved, which notices they get,
 * how transforms combine and when objects are freed. Nodes are shared pointers held by their
 * parent, so taking one out of the tree can destroy it, even in the middle of an event. Headless
 * supplies a stage, a frame clock that moves when advance() is called, and simulated taps. Several
 * listeners change the tree while a notice is being delivered, since that is where a walk over the
 * children can go wrong.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"

namespace platform {
namespace {

using testing::EventRecorder;
using testing::Headless;

SpritePtr named(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

TEST(DisplayTree, AddChildMovesAnExistingChildToTopAndTakesOneFromAnotherParent) {
    auto a = named("a"), b = named("b"), c = named("c");
    auto p = named("p"), q = named("q");
    p->addChild(a);
    p->addChild(b);
    p->addChild(c);
    // Adding a again moves it from the front to the top: a, b, c becomes b, c, a. Once q takes b,
    // p is left with c and a.
    p->addChild(a);
    EXPECT_EQ(p->getChildIndex(a.get()), 2);
    q->addChild(b);
    EXPECT_EQ(b->parent(), q.get());
    EXPECT_EQ(p->numChildren(), 2);
    EXPECT_EQ(p->getChildAt(0), c);
}

TEST(DisplayTree, MisuseFailsAndLeavesTheTreeAlone) {
    auto p = named("p"), child = named("child"), stranger = named("x");
    p->addChild(child);
    EXPECT_FALSE(p->removeChild(stranger).ok());
    EXPECT_FALSE(p->removeChildAt(5).ok());
    EXPECT_FALSE(p->addChildAt(stranger, 7).ok());
    EXPECT_FALSE(child->addChild(p).ok());  // would make a loop
    EXPECT_FALSE(p->addChild(p).ok());
    // A refused call must not take effect in part, so child is still the one entry.
    EXPECT_EQ(p->numChildren(), 1);
    EXPECT_TRUE(p->removeChildAt(0).ok());
    EXPECT_EQ(p->numChildren(), 0);
}

TEST(DisplayTree, GetChildByNameGivesTheFirstMatch) {
    auto p = named("p"), first = named("bt"), second = named("bt");
    p->addChild(first);
    p->addChild(second);
    EXPECT_EQ(p->getChildByName("bt"), first);
    // The typed lookup searches by name and gives null when the object found is not of the asked
    // type, as with Shape below.
    EXPECT_EQ(p->child<Sprite>("bt"), first);
    EXPECT_EQ(p->child<Shape>("bt"), nullptr);
    EXPECT_EQ(p->getChildByName("tf"), nullptr);
}

TEST(DisplayTree, StageNoticesReachTheWholeSubtreeParentFirst) {
    Headless host(100, 100);
    auto root = named("root"), kid = named("kid"), grandkid = named("grandkid");
    root->addChild(kid);
    kid->addChild(grandkid);
    std::vector<std::string> log;
    for (auto& s : {root, kid, grandkid}) {
        auto name = s->name();
        s->addEventListener(Event::ADDED_TO_STAGE, [&log, name](Event&) { log.push_back("+" + name); });
        // A raw pointer, because a shared one captured by the sprite's own listener would keep the
        // sprite alive for good.
        Sprite* self = s.get();
        // This notice goes out before the subtree is cut off, so stage() still answers inside the
        // listener. It is null once removeChild() has returned.
        s->addEventListener(Event::REMOVED_FROM_STAGE, [&log, name, self](Event&) {
            log.push_back("-" + name + (self->stage() ? "(on stage)" : "(off)"));
        });
    }
    host.stage().addChild(root);
    host.stage().removeChild(root);
    EXPECT_EQ(log, (std::vector<std::string>{"+root", "+kid", "+grandkid", "-root(on stage)",
                                             "-kid(on stage)", "-grandkid(on stage)"}));
    EXPECT_EQ(grandkid->stage(), nullptr);
}

TEST(DisplayTree, AddedAndRemovedBubbleFromTheChild) {
    auto p = named("p"), child = named("child");
    EventRecorder rec;
    // The recorder listens on the parent while the events start at the child. REMOVED must
    // therefore be sent while the child is still linked, or it could not bubble up to p.
    rec.watch(*p, Event::ADDED);
    rec.watch(*p, Event::REMOVED);
    p->addChild(child);
    p->removeChild(child);
    ASSERT_EQ(rec.types(), (std::vector<std::string>{"added", "removed"}));
    EXPECT_EQ(rec.records()[0].target, child.get());
    EXPECT_EQ(rec.records()[0].phase, EventPhase::Bubbling);
}

TEST(DisplayTree, ANodeThatLeavesDuringTheNoticesIsSkipped) {
    Headless host(100, 100);
    auto root = named("root"), first = named("first"), second = named("second");
    root->addChild(first);
    root->addChild(second);
    int secondNotices = 0;
    // second is on the stage when the notices start but gone before its turn, so the walk has to
    // check that a node is still there before telling it.
    first->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { root->removeChild(second); });
    second->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++secondNotices; });
    host.stage().addChild(root);
    EXPECT_EQ(secondNotices, 0);
    EXPECT_EQ(second->stage(), nullptr);
}

// A panel whose storage is one fixed slot while that slot is free, so that a panel made right
// after another was freed takes the freed address, as the allocator often does in practice.
class SlotPanel : public Sprite {
  public:
    // Hands out the slot when it is free and large enough, and falls back to the heap otherwise.
    static void* operator new(std::size_t size) {
        if (size <= sizeof(slot) && !slotTaken) {
            slotTaken = true;
            return slot;
        }
        return ::operator new(size);
    }
    // The address alone tells where the memory came from. Freeing the slot makes the same address
    // available to the next panel.
    static void operator delete(void* p) {
        if (p == slot) {
            slotTaken = false;
        } else {
            ::operator delete(p);
        }
    }

  private:
    // The class's own size is not known inside its body, so the slot is sized from Sprite with 64
    // bytes to spare; operator new checks that the object fits.
    alignas(std::max_align_t) static inline std::byte slot[sizeof(Sprite) + 64];
    static inline bool slotTaken = false;
};

// Draws a filled square of 100 by 100, as a sprite needs something drawn to be hit, and returns
// the same sprite so that calls can be chained.
SpritePtr tappable(SpritePtr sprite) {
    sprite->graphics().beginFill(0x336699);
    sprite->graphics().drawRect(0, 0, 100, 100);
    sprite->graphics().endFill();
    return sprite;
}

// The tap pins the button it hit, not the panel around it: the panel dies inside the click.
TEST(DisplayTree, APanelMadeWhereADeadOneLayHearsItsNotices) {
    Headless host(200, 200);
    auto holder = named("holder");
    host.stage().addChild(holder);
    // Made with new because std::make_shared allocates the object together with its reference
    // count and would bypass the class's operator new.
    std::shared_ptr<SlotPanel> panel(new SlotPanel);
    auto button = tappable(named("button"));
    panel->addChild(button);
    holder->addChild(panel);
    // Kept as a plain address for comparison; it is not followed after the panel has died.
    const void* oldAddress = panel.get();
    const void* newAddress = nullptr;
    int addedToStage = 0, clicks = 0;
    button->addEventListener(MouseEvent::CLICK, [&](Event&) {
        holder->removeChild(panel);
        // This cannot be merged with the next line: reset(new SlotPanel) alone would allocate the
        // new panel before freeing the old one, and the slot would still be taken.
        panel.reset();  // the last reference: the old panel dies here
        panel.reset(new SlotPanel);
        newAddress = panel.get();
        tappable(panel)->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++addedToStage; });
        panel->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
        holder->addChild(panel);
    });
    host.tap(50, 50);
    ASSERT_EQ(newAddress, oldAddress) << "the case needs the new panel at the old address";
    EXPECT_EQ(addedToStage, 1);
    host.tap(50, 50);
    // One click, not two: the click under way when the panel was made must not reach it, although
    // it lies at the address of the button's former parent.
    EXPECT_EQ(clicks, 1) << "the new panel listens like any other";
}

TEST(DisplayTree, BoundsCountAlphaZeroChildrenAndSettingWidthScales) {
    auto p = named("p");
    auto a = std::make_shared<Shape>(), b = std::make_shared<Shape>();
    a->graphics().beginFill(0xFF0000);
    a->graphics().drawRect(0, 0, 10, 10);
    b->graphics().beginFill(0x00FF00);
    b->graphics().drawRect(0, 0, 10, 10);
    b->setX(30);
    b->setAlpha(0);
    p->addChild(a);
    p->addChild(b);
    // b spans 30 to 40 although it is fully transparent, so the width is 40. Setting the width to
    // 80 then gives a scale of 80 / 40 = 2.
    EXPECT_EQ(p->getBounds(p.get()), (Rectangle{0, 0, 40, 10}));
    p->setWidth(80);
    EXPECT_DOUBLE_EQ(p->scaleX(), 2);
    EXPECT_DOUBLE_EQ(p->width(), 80);
}

TEST(DisplayTree, CoordinatesThroughNestedTransforms) {
    Headless host(200, 200);
    auto outer = named("outer"), inner = named("inner");
    host.stage().addChild(outer);
    outer->addChild(inner);
    outer->setX(10);
    outer->setScaleX(2);
    outer->setScaleY(2);
    inner->setY(5);
    inner->setRotation(90);
    // The rotation takes (1, 0) to (0, 1), the inner offset makes it (0, 6), the outer scale (0,
    // 12) and the outer offset (10, 12).
    Point g = inner->localToGlobal({1, 0});
    EXPECT_NEAR(g.x, 10, 1e-9);
    EXPECT_NEAR(g.y, 12, 1e-9);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(DisplayTree, SetMatrixRoundTripsThroughTheProperties) {
    auto s = named("s");
    // The negative vertical scale mirrors the object, which is harder to split into rotation and
    // scale than a plain turn. The parts must still rebuild the same matrix.
    Matrix m = Matrix::translation(5, 6) * Matrix::rotation(0.5) * Matrix::scaling(2, -3);
    s->setMatrix(m);
    Matrix r = s->matrix();
    for (auto [got, want] :
         {std::pair{r.a, m.a}, {r.b, m.b}, {r.c, m.c}, {r.d, m.d}, {r.tx, m.tx}, {r.ty, m.ty}}) {
        EXPECT_NEAR(got, want, 1e-9);
    }
    s->setX(s->x());  // a property write recomputes from the parts
    // A full turn more is the same angle, so the recomputed matrix must not change.
    s->setRotation(s->rotation() + 360);
    r = s->matrix();
    EXPECT_NEAR(r.a, m.a, 1e-9);
    EXPECT_NEAR(r.d, m.d, 1e-9);
}

TEST(DisplayTree, TenThousandLevelsDeep) {
    Headless host(100, 100);
    auto root = named("root");
    SpritePtr tip = root;
    // Adding, notifying, bubbling, converting coordinates and freeing must all cope with this
    // depth; code that calls itself once per level could run out of stack.
    for (int i = 0; i < 10000; ++i) {
        auto next = named("n");
        tip->addChild(next);
        tip = next;
    }
    int notices = 0, bubbled = 0;
    tip->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++notices; });
    root->addEventListener("ping", [&](Event&) { ++bubbled; });
    host.stage().addChild(root);
    tip->dispatchEvent(Event("ping", true));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(bubbled, 1);
    EXPECT_EQ(tip->localToGlobal({0, 0}), (Point{0, 0}));
    host.stage().removeChild(root);
    std::weak_ptr<Sprite> weakTip = tip;
    tip.reset();
    // With the stage and tip already let go, root is the last owner of the chain. The weak pointer
    // shows whether the release went down to the lowest level.
    root.reset();
    EXPECT_TRUE(weakTip.expired());
}

TEST(DisplayTree, EnterFrameReachesListenersOnAndOffTheStage) {
    // The last argument is the frame rate: 10 frames a second make 10 ticks in the 1000
    // milliseconds below. The sprite without a parent gets them too.
    Headless host(100, 100, 10);
    auto on = named("on"), off = named("off");
    host.stage().addChild(on);
    int onTicks = 0, offTicks = 0;
    on->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++onTicks; });
    off->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++offTicks; });
    host.advance(1000);
    EXPECT_EQ(onTicks, 10);
    EXPECT_EQ(offTicks, 10);
}

// A listener that hands the frame on to another one of the same object, inside the frame: the
// second runs from the next frame on.
TEST(DisplayTree, AnEnterFrameListenerCanHandOverToAnotherDuringTheFrame) {
    Headless host(100, 100, 10);
    auto object = named("object");
    int firstTicks = 0, secondTicks = 0;
    std::function<void(Event&)> second = [&](Event&) { ++secondTicks; };
    ListenerId secondId = 0;
    // firstId is captured by reference because it has no value until this call returns; the
    // listener reads it later, when a frame runs.
    ListenerId firstId = object->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++firstTicks;
        // The listener removes itself and then goes on using its captures, so the dispatcher must
        // keep the function alive until it returns.
        object->removeEventListener(firstId);
        secondId = object->addEventListener(Event::ENTER_FRAME, second);
    });
    host.advance(100);
    EXPECT_EQ(firstTicks, 1);
    EXPECT_EQ(secondTicks, 0);
    // At 10 frames a second this is three frames, and the second listener hears them all.
    host.advance(300);
    EXPECT_EQ(secondTicks, 3);
    EXPECT_NE(secondId, 0u);
}

TEST(DisplayTree, ColorPaintsSolidAndOffsetsDarken) {
    ColorTransform ct;
    ct.redOffset = ct.greenOffset = ct.blueOffset = -25;
    // A channel is multiplied first and then shifted: 200 * 1 - 25 = 175.
    EXPECT_EQ(ColorTransform::applyChannel(200, ct.redMultiplier, ct.redOffset), 175);
    // Replaces the offsets set above as well: a full green channel of 255 comes out as 0xD1, the
    // green part of the colour. The alpha multiplier is left at 1.
    ct.setColor(0x10D16D);
    EXPECT_EQ(ct.color(), 0x10D16Du);
    EXPECT_EQ(ct.alphaMultiplier, 1);
    EXPECT_EQ(ColorTransform::applyChannel(255, ct.greenMultiplier, ct.greenOffset), 0xD1);
}

}  // namespace
}  // namespace platform
