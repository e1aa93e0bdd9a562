/*
 * Checks the rules of event dispatch, first on single dispatchers and then along a display tree. A
 * dispatch runs listeners by priority and then by age, and has to cope with listeners that add,
 * remove, throw or destroy things while it runs. The tree tests share a fixture whose log records
 * node and phase, so the expected vectors spell out the path from the stage down to the target and
 * back up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"

namespace platform {
namespace {

using testing::Headless;
using testing::TraceCapture;

// Used with the form of addEventListener that takes an object and a method instead of a closure.
// Such a pair can be recognised again, which lets a test add it twice or remove it without keeping
// an id.
class Counter : public EventDispatcher {
  public:
    int hits = 0;
    void onEvent(Event&) { ++hits; }
};

TEST(EventDispatch, PriorityFirstThenRegistrationOrder) {
    EventDispatcher d;
    std::vector<std::string> order;
    d.addEventListener("e", [&](Event&) { order.push_back("a0"); });
    d.addEventListener("e", [&](Event&) { order.push_back("b5"); }, {.priority = 5});
    d.addEventListener("e", [&](Event&) { order.push_back("c0"); });
    d.addEventListener("e", [&](Event&) { order.push_back("d5"); }, {.priority = 5});
    d.dispatchEvent("e");
    // Both listeners of priority 5 run before the two of the default priority, and within a
    // priority the earlier registration wins: b5 before d5, a0 before c0.
    EXPECT_EQ(order, (std::vector<std::string>{"b5", "d5", "a0", "c0"}));
}

TEST(EventDispatch, AddingTheSameMemberListenerTwiceKeepsOneWithItsPlaceAndPriority) {
    EventDispatcher d;
    Counter c;
    std::vector<std::string> order;
    d.addEventListener("e", &c, &Counter::onEvent, false, 3);
    d.addEventListener("e", [&](Event&) { order.push_back("other"); }, {.priority = 3});
    // The pair is already registered at priority 3, so this call neither moves it nor lowers it to
    // 0, and a dispatch raises hits by one, not two.
    d.addEventListener("e", &c, &Counter::onEvent, false, 0);
    // Reads hits at its own turn, so "after-one" proves that the counter ran exactly once before
    // this listener.
    d.addEventListener("e", [&](Event&) { order.push_back(c.hits == 1 ? "after-one" : "bad"); });
    d.dispatchEvent("e");
    EXPECT_EQ(c.hits, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"other", "after-one"}));
    d.removeEventListener("e", &c, &Counter::onEvent);
    d.dispatchEvent("e");
    EXPECT_EQ(c.hits, 1);
}

TEST(EventDispatch, ListenerAddedDuringDispatchWaitsAndOneRemovedBeforeItsTurnIsSkipped) {
    EventDispatcher d;
    int late = 0, removed = 0;
    // Captured by reference, because the id does not exist until after the first listener is
    // registered. It is filled in before the dispatch starts.
    ListenerId victim = 0;
    d.addEventListener("e", [&](Event&) {
        d.addEventListener("e", [&](Event&) { ++late; });
        d.removeEventListener(victim);
    });
    victim = d.addEventListener("e", [&](Event&) { ++removed; });
    d.dispatchEvent("e");
    EXPECT_EQ(late, 0);
    EXPECT_EQ(removed, 0);
    // The closure added during the first dispatch now runs. The first listener adds another one,
    // which again waits, so late is 1 and not 2.
    d.dispatchEvent("e");
    EXPECT_EQ(late, 1);
}

TEST(EventDispatch, OwnerKeyRemovesEveryListenerOfTheOwner) {
    EventDispatcher d;
    int owner = 0, hits = 0;
    d.addEventListener("a", [&](Event&) { ++hits; }, {.owner = &owner});
    d.addEventListener("b", [&](Event&) { ++hits; }, {.useCapture = false, .owner = &owner});
    d.addEventListener("b", [&](Event&) { hits += 10; });
    // The key is matched by address and across event types: one listener goes from "a" and one
    // from "b". The listener without an owner stays, so the two dispatches add 10 and nothing
    // more.
    d.removeEventListenersOf(&owner);
    d.dispatchEvent("a");
    d.dispatchEvent("b");
    EXPECT_EQ(hits, 10);
    EXPECT_FALSE(d.hasEventListener("a"));
    EXPECT_TRUE(d.hasEventListener("b"));
}

TEST(EventDispatch, TheListenerCountLeavesOutThoseRemovedDuringADispatch) {
    EventDispatcher d;
    ListenerId second = 0;
    d.addEventListener("a", [&](Event&) {
        d.removeEventListener(second);
        // Asked while the dispatch is still running: the removed listener must already be out of
        // the count, 3 - 1 = 2, even if its entry is cleared away later.
        EXPECT_EQ(d.listenerCount(), 2u);
    });
    second = d.addEventListener("a", [](Event&) {});
    d.addEventListener("b", [](Event&) {}, {true});
    EXPECT_EQ(d.listenerCount(), 3u);
    d.dispatchEvent("a");
    EXPECT_EQ(d.listenerCount(), 2u);
}

TEST(EventDispatch, MemberListenerOfADeadObjectIsNeverCalled) {
    EventDispatcher d;
    auto c = std::make_unique<Counter>();
    d.addEventListener("e", c.get(), &Counter::onEvent);
    // The dispatcher is not told to remove the listener, so it has to notice by itself that the
    // object is gone.
    c.reset();
    d.dispatchEvent("e");  // must not touch the dead counter
    SUCCEED();
}

TEST(EventDispatch, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    // Set up before the dispatch, so that the text of the exception is captured when it is logged.
    TraceCapture log;
    EventDispatcher d;
    bool second = false;
    d.addEventListener("e", [](Event&) { throw std::runtime_error("screen class missing"); });
    d.addEventListener("e", [&](Event&) { second = true; });
    d.dispatchEvent("e");
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.contains("screen class missing"));
}

TEST(EventDispatch, PreventDefaultOnlyOnCancelableEvents) {
    EventDispatcher d;
    d.addEventListener("e", [](Event& e) { e.preventDefault(); });
    // The third argument makes the event cancelable. dispatchEvent returns false when the default
    // was prevented, so the same listener gives true for the first event and false for the second.
    EXPECT_TRUE(d.dispatchEvent(Event("e", false, false)));
    EXPECT_FALSE(d.dispatchEvent(Event("e", false, true)));
}

TEST(EventDispatch, RedispatchSendsACopyAimedAtTheNewDispatcher) {
    EventDispatcher first, second;
    EventDispatcher* seenTarget = nullptr;
    std::string seenData;
    // Here e is still being dispatched by first. Sending a copy lets second set its own target
    // while e keeps first as its target, and the payload travels along.
    first.addEventListener("e", [&](Event& e) { second.dispatchEvent(e); });
    second.addEventListener("e", [&](Event& e) {
        seenTarget = e.target();
        seenData = *e.dataAs<std::string>();
    });
    Event e("e", std::string("payload"));
    first.dispatchEvent(e);
    EXPECT_EQ(seenTarget, &second);
    EXPECT_EQ(seenData, "payload");
    EXPECT_EQ(e.target(), &first);
}

// A three-level tree: stage > outer > inner, with a recorder of each phase at each level.
class TreeDispatch : public ::testing::Test {
  protected:
    Headless host{100, 100};
    SpritePtr outer = std::make_shared<Sprite>();
    SpritePtr inner = std::make_shared<Sprite>();
    std::vector<std::string> log;

    void SetUp() override {
        host.stage().addChild(outer);
        outer->addChild(inner);
        listen(host.stage(), "stage");
        listen(*outer, "outer");
        listen(*inner, "inner");
    }
    // Registers a capture listener and a plain one under the same name. The name is captured by
    // value, since the parameter is a reference that may not outlive the call. At the target only
    // the plain listener runs, so inner appears once in a log.
    void listen(EventDispatcher& d, const std::string& name) {
        d.addEventListener("e", [this, name](Event& e) { log.push_back(name + ":" + phase(e)); },
                           {.useCapture = true});
        d.addEventListener("e", [this, name](Event& e) { log.push_back(name + ":" + phase(e)); });
    }
    static std::string phase(const Event& e) {
        switch (e.eventPhase()) {
            case EventPhase::Capturing:
                return "capture";
            case EventPhase::AtTarget:
                return "target";
            case EventPhase::Bubbling:
                return "bubble";
            default:
                return "none";
        }
    }
};

TEST_F(TreeDispatch, PhasesForBubblingAndNonBubblingEvents) {
    struct Case {
        bool bubbles;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {true, {"stage:capture", "outer:capture", "inner:target", "outer:bubble", "stage:bubble"}},
        {false, {"stage:capture", "outer:capture", "inner:target"}},
    };
    for (const auto& c : cases) {
        // The log belongs to the fixture and would otherwise carry the first case's entries into
        // the second.
        log.clear();
        // The second argument says whether the event bubbles. Without bubbling the capture phase
        // still runs, and the path ends at the target.
        inner->dispatchEvent(Event("e", c.bubbles));
        EXPECT_EQ(log, c.expected) << "bubbles=" << c.bubbles;
    }
}

TEST_F(TreeDispatch, StopPropagationLetsTheNodeFinishButStopImmediateDoesNot) {
    // Priority 1 puts this ahead of outer's own recorder. The recorder still logs "outer:capture",
    // because stopPropagation lets the current node finish, but inner and the way back up are cut
    // off.
    outer->addEventListener("e", [](Event& e) { e.stopPropagation(); }, {.useCapture = true, .priority = 1});
    inner->dispatchEvent(Event("e", true));
    EXPECT_EQ(log, (std::vector<std::string>{"stage:capture", "outer:capture"}));

    log.clear();
    // This also removes outer's recorders, so listen has to register them again below. Without
    // that, the missing "outer:capture" would prove nothing.
    outer->removeAllEventListeners();
    outer->addEventListener("e", [](Event& e) { e.stopImmediatePropagation(); },
                            {.useCapture = true, .priority = 1});
    listen(*outer, "outer");
    inner->dispatchEvent(Event("e", true));
    EXPECT_EQ(log, (std::vector<std::string>{"stage:capture"}));
}

TEST_F(TreeDispatch, PathIsFixedWhenDispatchStarts) {
    // A capture listener takes the target out of the tree: the bubble still reaches the old ancestors.
    outer->addEventListener("e", [this](Event&) { outer->removeChild(inner); },
                            {.useCapture = true, .priority = 1});
    inner->dispatchEvent(Event("e", true));
    EXPECT_EQ(log, (std::vector<std::string>{"stage:capture", "outer:capture", "inner:target", "outer:bubble",
                                             "stage:bubble"}));
    EXPECT_EQ(inner->parent(), nullptr);
}

TEST_F(TreeDispatch, AListenerMayDestroyItsTargetAndItself) {
    // The only owner of inner is outer; the listener drops it and its own closure mid-dispatch.
    std::weak_ptr<Sprite> weakInner = inner;
    // After removeAllEventListeners has dropped this closure, the last line still reads its
    // captured this. The dispatcher must therefore keep a running listener alive until it returns.
    inner->addEventListener("e", [this](Event&) {
        outer->removeChildren();
        inner->removeAllEventListeners();
        inner.reset();
    });
    // The temporary pointer from lock() holds the sprite until the end of this statement. The
    // dispatch can finish on a living object, and the sprite expires right after it.
    weakInner.lock()->dispatchEvent(Event("e", true));
    EXPECT_TRUE(weakInner.expired());
    EXPECT_EQ(log.back(), "stage:bubble");
}

TEST(EventDispatch, TargetPhaseOnTheBareStageRunsOnlyNonCaptureListeners) {
    Headless host(100, 100);
    std::vector<std::string> log;
    host.stage().addEventListener("mouseDown", [&](Event&) { log.push_back("capture"); },
                                  {.useCapture = true});
    host.stage().addEventListener("mouseDown", [&](Event&) { log.push_back("plain"); });
    // Nothing lies under the pointer, so the stage is itself the target. It has no capture phase
    // of its own, and its capture listener stays quiet.
    host.press(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"plain"}));
}

}  // namespace
}  // namespace platform
