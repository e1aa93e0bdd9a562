/*
 * Feeds pointer, keyboard and gesture input through Headless and checks which object receives it,
 * in what coordinates and along which path. Tests place filled boxes on a stage of 200 by 200, and
 * hit testing picks the target under a point. The event then passes the ancestors on its way down
 * to the target and again on its way up, so a listener on the stage can stop it early or see it
 * late. Keys start from the focused object instead of a point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/PointerInput.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"

namespace platform {
namespace {

using testing::EventRecorder;
using testing::Headless;

// The box is drawn from its own origin and placed through x and y, so a local coordinate is the
// distance from its top left corner.
SpritePtr box(const std::string& name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// GoogleTest builds a new fixture for each test, so a host with its stage, listeners and focus is
// not carried over to the next one.
class Input : public ::testing::Test {
  protected:
    Headless host{200, 200};
    // Empty areas give the stage rather than null, which is why the result can be used without a
    // check. The stage is recognised by address.
    std::string targetAt(double x, double y) {
        auto t = host.stage().input().hitTarget(x, y);
        return t.get() == &host.stage() ? "stage" : t->name();
    }
};

TEST_F(Input, HitTestingRules) {
    auto panel = box("panel", 0, 0, 100, 100);
    auto button = box("button", 10, 10, 30, 30);
    auto shape = std::make_shared<Shape>();
    shape->setName("shape");
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(50, 50, 20, 20);
    auto hidden = box("hidden", 120, 0, 50, 50);
    hidden->setVisible(false);
    auto ghost = box("ghost", 120, 120, 50, 50);
    ghost->setAlpha(0);
    host.stage().addChild(panel);
    panel->addChild(button);
    panel->addChild(shape);
    host.stage().addChild(hidden);
    host.stage().addChild(ghost);

    EXPECT_EQ(targetAt(20, 20), "button");
    EXPECT_EQ(targetAt(60, 60), "panel");  // a shape gives its hit to its container
    EXPECT_EQ(targetAt(90, 5), "panel");
    EXPECT_EQ(targetAt(130, 10), "stage");   // invisible objects never hit
    EXPECT_EQ(targetAt(130, 130), "ghost");  // alpha 0 still hits
    EXPECT_EQ(targetAt(190, 5), "stage");

    panel->setMouseChildren(false);
    // With its children switched off for the mouse, the panel takes the hits that land on them.
    EXPECT_EQ(targetAt(20, 20), "panel");
    panel->setMouseChildren(true);
    button->setMouseEnabled(false);
    // A disabled button lets the hit through to the panel behind it. Once the panel is disabled
    // too, the hit falls to the stage.
    EXPECT_EQ(targetAt(20, 20), "panel");
    panel->setMouseEnabled(false);
    EXPECT_EQ(targetAt(90, 5), "stage");
}

TEST_F(Input, MasksAndScrollRectsClipHits) {
    auto content = box("content", 0, 0, 100, 100);
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 50, 50);
    host.stage().addChild(content);
    host.stage().addChild(mask);
    content->setMask(mask);
    EXPECT_EQ(targetAt(25, 25), "content");
    // The point lies inside the content but outside the 50 by 50 area drawn in the mask.
    EXPECT_EQ(targetAt(75, 75), "stage");
    content->setMask(nullptr);
    host.stage().removeChild(mask);
    // The scroll rect shows a 20 by 20 window of the content at the content's own origin. So (10,
    // 10) hits, while (30, 30) misses although the box is drawn there.
    content->setScrollRect(Rectangle{50, 50, 20, 20});
    EXPECT_EQ(targetAt(10, 10), "content");
    EXPECT_EQ(targetAt(30, 30), "stage");
}

TEST_F(Input, ClickNeedsPressAndReleaseOnTheSameObject) {
    auto a = box("a", 0, 0, 50, 50), b = box("b", 100, 0, 50, 50);
    host.stage().addChild(a);
    host.stage().addChild(b);
    EventRecorder rec;
    rec.watch(*a, MouseEvent::CLICK);
    rec.watch(*b, MouseEvent::CLICK);
    host.tap(10, 10);
    host.press(10, 10);
    host.release(110, 10);
    // The tap makes the one click. The press on a followed by a release on b gives neither of them
    // a click.
    ASSERT_EQ(rec.count("click"), 1);
    EXPECT_EQ(rec.records()[0].target, a.get());
}

TEST_F(Input, PointerEventsCarryStageAndLocalCoordinatesAndBubble) {
    auto panel = box("panel", 20, 30, 100, 100);
    host.stage().addChild(panel);
    // The handler copies the event because the reference it gets is not meant to outlast the
    // dispatch. The type "none" would remain if no event came.
    MouseEvent seen("none");
    host.stage().addEventListener(MouseEvent::MOUSE_DOWN,
                                  [&](Event& e) { seen = static_cast<MouseEvent&>(e); });
    host.press(25, 40);
    EXPECT_EQ(seen.type(), "mouseDown");
    EXPECT_EQ(seen.stageX, 25);
    // Local coordinates belong to the target, not to the stage that listens: 25 - 20 = 5 and 40 -
    // 30 = 10.
    EXPECT_EQ(seen.localX, 5);
    EXPECT_EQ(seen.localY, 10);
    EXPECT_TRUE(seen.buttonDown);
}

TEST_F(Input, StopPropagationInTheStageCaptureKeepsTheEventFromTheTarget) {
    auto tile = box("tile", 0, 0, 50, 50);
    host.stage().addChild(tile);
    int tileDowns = 0, otherCaptures = 0;
    // Stopping here keeps the event from going on to other objects, but the second listener on the
    // same object still runs.
    host.stage().addEventListener(MouseEvent::MOUSE_DOWN, [](Event& e) { e.stopPropagation(); },
                                  {.useCapture = true});
    host.stage().addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++otherCaptures; },
                                  {.useCapture = true});
    tile->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++tileDowns; });
    host.press(10, 10);
    EXPECT_EQ(tileDowns, 0);
    EXPECT_EQ(otherCaptures, 1);
}

TEST_F(Input, RollOverAndOutFollowTheHoveredChain) {
    auto outer = box("outer", 0, 0, 100, 100);
    auto inner = box("inner", 10, 10, 20, 20);
    host.stage().addChild(outer);
    outer->addChild(inner);
    std::vector<std::string> log;
    for (auto& s : {outer, inner}) {
        auto name = s->name();
        s->addEventListener(MouseEvent::ROLL_OVER, [&log, name](Event&) { log.push_back("over:" + name); });
        s->addEventListener(MouseEvent::ROLL_OUT, [&log, name](Event&) { log.push_back("out:" + name); });
    }
    // Moving into inner does not count as leaving outer, which contains it, so the second move
    // adds just "over:inner". The third gives "out:inner" without a second "over:outer".
    host.move(50, 50);
    host.move(15, 15);
    host.move(50, 50);
    host.move(150, 150);
    EXPECT_EQ(log, (std::vector<std::string>{"over:outer", "over:inner", "out:inner", "out:outer"}));
}

TEST_F(Input, DragStaysWithinItsBounds) {
    auto thumb = box("thumb", 0, 0, 10, 10);
    host.stage().addChild(thumb);
    host.press(5, 5);
    // The press comes first because the drag keeps the distance between pointer and object: a
    // press at 5 and a move to 60 give y = 55. The zero width of the bounds pins x to 0, and a
    // move to 500 stops at 100.
    thumb->startDrag(false, Rectangle{0, 0, 0, 100});
    host.move(50, 60);
    EXPECT_EQ(thumb->x(), 0);
    EXPECT_EQ(thumb->y(), 55);
    host.move(50, 500);
    EXPECT_EQ(thumb->y(), 100);
    thumb->stopDrag();
    // After stopDrag() the pointer no longer moves the thumb.
    host.move(50, 20);
    EXPECT_EQ(thumb->y(), 100);
}

TEST_F(Input, BackKeyDefaultCanBePrevented) {
    // key() returns true while no listener prevents the default. The listener below prevents it
    // for the back key alone, so another key still returns true.
    EXPECT_TRUE(host.key(Keyboard::BACK));
    host.stage().addEventListener(KeyboardEvent::KEY_DOWN, [](Event& e) {
        if (static_cast<KeyboardEvent&>(e).keyCode == Keyboard::BACK) {
            e.preventDefault();
        }
    });
    EXPECT_FALSE(host.key(Keyboard::BACK));
    EXPECT_TRUE(host.key(Keyboard::A, 'a'));
}

TEST_F(Input, KeysGoToTheFocusAndBubbleToTheStage) {
    auto field = box("field", 0, 0, 10, 10);
    host.stage().addChild(field);
    // The key starts at the focused field, and the recorder on the stage sees it because it
    // bubbles. The recorded target is still the field.
    host.stage().setFocus(field);
    EventRecorder rec;
    rec.watch(host.stage(), KeyboardEvent::KEY_DOWN);
    host.key(Keyboard::ENTER, 13);
    ASSERT_EQ(rec.count("keyDown"), 1);
    EXPECT_EQ(rec.records()[0].target, field.get());
}

TEST_F(Input, PinchReportsPhaseScaleAndPointInTheTarget) {
    auto zone = box("zone", 100, 100, 50, 50);
    host.stage().addChild(zone);
    // Starts with a phase other than the expected one, so the check below cannot pass without a
    // gesture.
    TransformGestureEvent seen("none", GesturePhase::All);
    zone->addEventListener(TransformGestureEvent::GESTURE_ZOOM,
                           [&](Event& e) { seen = static_cast<TransformGestureEvent&>(e); });
    host.pinch(GesturePhase::Update, 1.25, 110, 120);
    EXPECT_EQ(seen.phase, GesturePhase::Update);
    EXPECT_EQ(seen.scaleX, 1.25);
    // The pinch point relative to the zone: 110 - 100 = 10 and 120 - 100 = 20.
    EXPECT_EQ(seen.localX, 10);
    EXPECT_EQ(seen.localY, 20);
}

TEST_F(Input, AnInputEventMayAskForAnImmediateRender) {
    int renders = 0;
    host.platform().setRenderHook([&] { ++renders; });
    host.stage().addEventListener(MouseEvent::MOUSE_MOVE, [&](Event&) { host.stage().invalidateNow(); });
    host.move(10, 10);
    // The test does not call advance(), so the render asked for inside the handler does not wait
    // for a frame.
    EXPECT_EQ(renders, 1);
}

}  // namespace
}  // namespace platform
