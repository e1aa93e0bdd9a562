/*
 * Exercises screen navigation on a headless stage whose clock moves only when a test advances it.
 * A move starts either as a direct call on the app or as a request sent by a screen, and its
 * outcome is read from the history, the announced paths, the journal of screen events and the
 * positions of the screens. The journal, the show hooks and the back flag are shared state outside
 * the navigation object, so tests clear the journal and announcements before the step they
 * measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestRubs.h"
#include "platform/tween/Easing.h"

namespace tirvel::testing {
namespace {

using platform::testing::EventRecorder;
using platform::testing::TraceCapture;
using Strings = std::vector<std::string>;
namespace Easing = platform::Easing;

// Each test starts with screen 2 open and at rest, an empty journal, no announcements and a
// history of "[2]".
class Moves : public ::testing::Test {
  protected:
    Navigation nav;

    void SetUp() override {
        ASSERT_TRUE(nav.app->goRub(makeRubPath({"2"})).ok());
        // Lets the opening transition finish, so that no leftover of it shows up in the timings of
        // a test.
        nav.host.advance(1000);
        journal().clear();
        nav.changed.clear();
    }
    // Lists the entries to go back to, then the current one in brackets, then those ahead. After
    // 2, 3,0 and 3,1 and one step back it gives "2", "[3,0]", "3,1". It needs a current entry,
    // which SetUp provides.
    std::vector<std::string> history() const {
        std::vector<std::string> out;
        for (const auto& p : nav.histo->returnTabHistoBackTest()) {
            out.push_back(display::joinRubPath(*p));
        }
        out.push_back("[" + display::joinRubPath(*nav.histo->returnCurrent()) + "]");
        for (const auto& p : nav.histo->tabNext()) {
            out.push_back(display::joinRubPath(*p));
        }
        return out;
    }
};

TEST_F(Moves, PlainMoveRunsInTheDocumentedOrder) {
    ProbeRub* home = nav.at({2});
    std::vector<std::string> order;
    auto note = [&order, this](const std::string& what) {
        // SetUp has used the first 1000 ms, so the times noted count from the start of the test.
        order.push_back(what + "@" + std::to_string(nav.host.now() - 1000));
    };
    nav.histo->addEventListener(HistoryManager::BACK_AVAILABLE, [&](platform::Event&) { note("back"); });
    nav.histo->addEventListener(HistoryManager::NEXT_UNAVAILABLE, [&](platform::Event&) { note("next"); });
    nav.app->addEventListener(AppManagerEvent::ON_RUB_CHANGED, [&](platform::Event&) {
        note("changed");
        order.push_back(AppManager::transiBack ? "back-flag" : "no-flag");
    });
    // Screen 8 does not exist yet, so its showing is caught by a hook under its label rather than
    // by a listener on it.
    showHooks()["8"] = [&](ProbeRub&) { note("show 8"); };
    home->addEventListener(platform::Event::REMOVED_FROM_STAGE, [&](platform::Event&) { note("hide 2"); });

    home->request(RubManagerEvent::MAIN_GORUB, makeRubPath({8}));
    ProbeRub* prefs = nav.at({8});
    ASSERT_NE(prefs, nullptr);
    // The request has created the screen by now, and its opening ends only when the clock moves
    // on, so this listener is still in time.
    prefs->addEventListener(RubTransitionEvent::ON_OPENFINISHED, [&](platform::Event&) { note("opened 8"); });
    nav.host.advance(1000);
    // Showing, history and announcement all happen inside the request, in that order. The old
    // screen then leaves the stage after 300 ms and the new one comes to rest after 400 ms.
    EXPECT_EQ(order, (Strings{"show 8@0", "back@0", "next@0", "changed@0", "no-flag", "hide 2@300",
                              "opened 8@400"}));
    EXPECT_EQ(history(), (Strings{"2", "[8]"}));
    // A forward move pushes the old screen out to the left, by the 320 px that a screen slides.
    EXPECT_EQ(home->x(), -320);
    EXPECT_EQ(prefs->x(), 0);
}

TEST_F(Moves, UnknownIdIsStillRecordedAndAnnounced) {
    auto path = makeRubPath({"77"});
    ASSERT_TRUE(nav.app->goRub(path).ok());
    // An id that leads to no screen leaves the main tree as it was, yet the call succeeds and the
    // path becomes the current entry.
    EXPECT_EQ(nav.main->current()->label, "2");
    EXPECT_EQ(nav.main->numChildren(), 1);
    EXPECT_EQ(history(), (Strings{"2", "[77]"}));
    EXPECT_EQ(nav.announced(), (Strings{"77"}));
}

TEST_F(Moves, MoveWithoutHistoryIsOnlyAnnounced) {
    // The last argument keeps the move out of the history, so 2 stays the current entry although 5
    // is on display.
    nav.at({2})->request(RubManagerEvent::MAIN_GORUB, makeRubPath({5}), true);
    EXPECT_EQ(nav.main->current()->label, "5");
    EXPECT_EQ(history(), (Strings{"[2]"}));
    EXPECT_EQ(nav.announced(), (Strings{"5"}));
}

TEST_F(Moves, CallerArrayIsRecordedAndAnnouncedUntouched) {
    auto path = makeRubPath({3, 1});
    ASSERT_TRUE(nav.app->goRub(path).ok());
    EXPECT_EQ(path->size(), 2u);
    // History and event hold the caller's own array, not a copy, so changing it afterwards would
    // change the recorded entry as well.
    EXPECT_EQ(nav.histo->returnCurrent(), path);
    auto* event = dynamic_cast<AppManagerEvent*>(nav.changed.records().back().copy.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->path(), path);

    // The same array again is one entry; an equal copy is another.
    ASSERT_TRUE(nav.app->goRub(path).ok());
    // Entries are compared by identity, not by content.
    EXPECT_EQ(history(), (Strings{"2", "[3,1]"}));
    ASSERT_TRUE(nav.app->goRub(makeRubPath({3, 1})).ok());
    EXPECT_EQ(history(), (Strings{"2", "3,1", "[3,1]"}));
}

TEST_F(Moves, BackMoveSlidesBackwardsAndKeepsTheNextEntry) {
    ASSERT_TRUE(nav.app->goRub(makeRubPath({3, 0})).ok());
    nav.host.advance(1000);
    ASSERT_TRUE(nav.app->goRub(makeRubPath({3, 1})).ok());
    nav.host.advance(1000);
    // Both screens stay reachable after the move between them, so the pointers can be taken before
    // going back.
    ProbeRub* hub = nav.at({3, 0});
    ProbeRub* series = nav.at({3, 1});

    nav.at({3, 1})->request(RubManagerEvent::MAIN_GOBACK);
    EXPECT_TRUE(AppManager::transiBack);
    EXPECT_EQ(history(), (Strings{"2", "[3,0]", "3,1"}));
    EXPECT_TRUE(nav.histo->checkNextAvailable());
    EXPECT_EQ(nav.announced().back(), "3,0");
    // The old screen leaves to the right in 0.3 s while the new one comes from the left in 0.4 s.
    EXPECT_EQ(hub->x(), -320);
    nav.host.advance(100);
    // After 100 ms the leaving screen is 1/3 through its 300 ms and the entering one 1/4 through
    // its 400 ms. The eased progress is 5/9 and 7/16, which puts them at about 177.8 and -180.
    EXPECT_NEAR(series->x(), 320 * Easing::quadOut(1 / 3.0), 1e-6);
    EXPECT_NEAR(hub->x(), -320 * (1 - Easing::quadOut(1 / 4.0)), 1e-6);
    nav.host.advance(200);
    EXPECT_EQ(series->x(), 320);
    // The back flag drops when the old screen has gone, while the new one still has 100 ms to
    // slide.
    EXPECT_FALSE(AppManager::transiBack);
    nav.host.advance(100);
    EXPECT_EQ(hub->x(), 0);

    // A fresh move discards the entries ahead, so 3,1 can no longer be reached with next.
    ASSERT_TRUE(nav.app->goRub(makeRubPath({5})).ok());
    EXPECT_FALSE(nav.histo->checkNextAvailable());
    EXPECT_EQ(history(), (Strings{"2", "3,0", "[5]"}));
}

TEST_F(Moves, NextMoveReturnsForwards) {
    ASSERT_TRUE(nav.app->goRub(makeRubPath({5})).ok());
    nav.host.advance(1000);
    ASSERT_TRUE(nav.app->goBack().ok());
    nav.host.advance(1000);
    // Set by hand to show that going forward resets the flag rather than relying on its being
    // down.
    AppManager::transiBack = true;
    ASSERT_TRUE(nav.app->goNext().ok());
    EXPECT_FALSE(AppManager::transiBack);
    EXPECT_EQ(nav.main->current()->label, "5");
    EXPECT_EQ(history(), (Strings{"2", "[5]"}));
    // No time has passed since the move, so the screen is still at its starting position.
    EXPECT_EQ(nav.at({5})->x(), 320);  // comes in from the right
}

TEST_F(Moves, BackAndNextWithoutEntriesDoNothing) {
    ASSERT_TRUE(nav.app->goBack().ok());
    ASSERT_TRUE(nav.app->goNext().ok());
    // The flag must stay down here, since no transition follows that would lower it again.
    EXPECT_FALSE(AppManager::transiBack);
    EXPECT_TRUE(nav.announced().empty());

    // Without a history manager, nothing either until the first recorded move makes one.
    auto bare = std::make_shared<AppManager>(std::make_shared<ProbeRub>(nav.map.child("rubriques")),
                                             std::make_shared<ProbeRub>(nav.map.child("fond")));
    // Going back must cope with a null history manager, and it does not create one.
    ASSERT_TRUE(bare->goBack().ok());
    EXPECT_EQ(bare->histoManager(), nullptr);
    ASSERT_TRUE(bare->goRub(makeRubPath({2})).ok());
    ASSERT_NE(bare->histoManager(), nullptr);
    EXPECT_EQ(display::joinRubPath(*bare->histoManager()->returnCurrent()), "2");
}

TEST_F(Moves, ReopeningAScreenStillSlidingOut) {
    ASSERT_TRUE(nav.app->goRub(makeRubPath({8})).ok());
    // Screen 2 needs 300 ms to slide out, so at 100 ms it is still a child of the main tree.
    nav.host.advance(100);
    ProbeRub* home = nav.at({2});
    ProbeRub* prefs = nav.at({8});
    EventRecorder homeEvents;
    homeEvents.watch(*home, RubTransitionEvent::ON_CLOSEFINISHED);
    ASSERT_TRUE(nav.app->goBack().ok());
    nav.host.advance(1000);
    // Coming back cancels the closing: it never finishes, the screen is never hidden, and it keeps
    // its parent. Only screen 8 is taken away.
    EXPECT_EQ(homeEvents.count(RubTransitionEvent::ON_CLOSEFINISHED), 0);
    EXPECT_EQ(journalOf("hide"), (Strings{"8"}));
    EXPECT_EQ(home->parent(), nav.main.get());
    EXPECT_EQ(home->x(), 0);
    EXPECT_EQ(prefs->parent(), nullptr);
    EXPECT_EQ(nav.main->numChildren(), 1);
}

TEST_F(Moves, NestedMovesAnnounceInnermostFirstAndRecordOnlyTheOuter) {
    // The hook runs while the move to 6 is still under way, so both of its requests complete
    // inside that move.
    showHooks()["6"] = [](ProbeRub& stats) {
        stats.request(RubManagerEvent::MAIN_GORUB, makeRubPath({6, 2}), true);
        stats.request(RubManagerEvent::MAIN_GORUB, makeRubPath({6, 1}), true);
    };
    nav.at({2})->request(RubManagerEvent::MAIN_GORUB, makeRubPath({6}));
    // The outer move is announced once its own work is done, hence last. The inner ones ask to be
    // left out of the history, so just 6 is recorded.
    EXPECT_EQ(nav.announced(), (Strings{"6,2", "6,1", "6"}));
    EXPECT_EQ(history(), (Strings{"2", "[6]"}));
    ProbeRub* stats = nav.at({6});
    EXPECT_EQ(stats->current()->label, "6/1");
    // The second request replaces 6/2 in the same frame it was shown in, so 6/2 is removed at once
    // and no time has to pass.
    EXPECT_EQ(stats->numChildren(), 1);
    EXPECT_EQ(journalOf("hide"), (Strings{"6/2"}));
    // The outer move closes the home screen and opens the statistics last.
    EXPECT_EQ(journal().back(), "open 6");
    Strings closed = journalOf("close");
    std::erase(closed, "surrub");  // every move closes the over-layer too
    EXPECT_EQ(closed, (Strings{"6/2", "2"}));
    nav.host.advance(1000);
    EXPECT_EQ(nav.main->numChildren(), 1);
    EXPECT_EQ(stats->x(), 0);

    // The next visit finds everything cached: the tabs are not moved again by the hook's
    // requests, which reach the tabs already shown.
    ASSERT_TRUE(nav.app->goRub(makeRubPath({2})).ok());
    nav.host.advance(1000);
    // Once its closing has ended, the left screen keeps no tab on display, although its screens
    // stay cached.
    EXPECT_EQ(stats->numChildren(), 0);
    nav.changed.clear();
    ASSERT_TRUE(nav.app->goRub(makeRubPath({6})).ok());
    // The hook runs on this visit too, and its requests are announced even though the screens
    // already exist.
    EXPECT_EQ(nav.announced(), (Strings{"6,2", "6,1", "6"}));
    EXPECT_EQ(stats->current()->label, "6/1");
}

TEST_F(Moves, FailedScreenCreationRecordsNothingAndIsLogged) {
    // Screen 3 names a class that is not registered, so the move fails while its screen is being
    // created.
    RubNode map =
        parseMap(R"(<structure><rubriques classTween="tirvel.display.rubTransition.RubTransitionNull">
        <rub id="2" classRub="rubs.MainMenu" classTween="transition.transiAppBase"/>
        <rub id="3" classRub="rubs.Missing" classTween="transition.transiAppBase"/>
      </rubriques><surrub classTween="tirvel.display.rubTransition.RubTransitionSurRubBase"/>
      <fond classTween="tirvel.display.rubTransition.RubTransitionNull"/></structure>)");
    Navigation broken(10, map);
    ASSERT_TRUE(broken.app->goRub(makeRubPath({2})).ok());
    broken.changed.clear();
    TraceCapture trace;
    // A request is an event and returns nothing to the screen, so the failure can only be seen in
    // the trace. The history and the current screen stay at 2.
    broken.at({2})->request(RubManagerEvent::MAIN_GORUB, makeRubPath({3}));
    EXPECT_TRUE(trace.contains("\"rubs.Missing\" is not registered"));
    EXPECT_TRUE(broken.announced().empty());
    EXPECT_EQ(display::joinRubPath(*broken.histo->returnCurrent()), "2");
    EXPECT_EQ(broken.main->current()->label, "2");
    EXPECT_FALSE(broken.histo->checkBackAvailable());

    // The same move as a direct call hands the error back to the caller instead.
    auto direct = broken.app->goRub(makeRubPath({3}));
    ASSERT_FALSE(direct.ok());
    EXPECT_NE(direct.error().message.find("rubs.Missing"), std::string::npos);
}

TEST_F(Moves, RequestsWithoutAPathAreLoggedAndIgnored) {
    TraceCapture trace;
    nav.at({2})->request(RubManagerEvent::MAIN_GORUB);
    nav.at({2})->request(RubManagerEvent::SHOW_SURRUB);
    EXPECT_TRUE(trace.contains("without a screen path"));
    EXPECT_TRUE(nav.announced().empty());
    EXPECT_EQ(nav.main->current()->label, "2");
}

// The background has a current screen of its own, and moving it neither announces anything nor
// touches the main tree.
TEST_F(Moves, BackgroundRequestMovesTheBackgroundOnly) {
    nav.at({2})->request(RubManagerEvent::SET_FOND, makeRubPath({2}));
    EXPECT_EQ(nav.fond->current()->label, "2");
    EXPECT_TRUE(nav.announced().empty());
    nav.at({2})->request(RubManagerEvent::SHOW_POPUP, makeRubPath({2}));
    // The popup request must leave the background below the main tree.
    EXPECT_EQ(nav.app->getChildAt(0).get(), nav.fond.get());
    EXPECT_EQ(nav.app->getChildAt(1).get(), nav.main.get());
}

TEST_F(Moves, DetachedTreeStillMovesAndShowsItsScreensAgainOnReturn) {
    // Taking the app off the stage hides the screen on display, although no move has taken place.
    nav.host.stage().removeChild(nav.app.get());
    Strings hidden = journalOf("hide");
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), "2"), hidden.end());
    journal().clear();
    nav.at({2})->request(RubManagerEvent::MAIN_GORUB, makeRubPath({3, 1}), true);
    EXPECT_EQ(nav.announced(), (Strings{"3,1"}));
    EXPECT_TRUE(journalOf("show").empty());  // off the stage, nothing is shown
    // Lets screen 2 finish closing while detached, or it would still be a child and be shown again
    // on return.
    nav.host.advance(1000);
    journal().clear();
    nav.host.stage().addChild(nav.app);
    Strings shown = journalOf("show");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "3/1"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "2"), shown.end());
}

class OverLayer : public Moves {
  protected:
    // The pointer is valid only while the layer keeps the screen, and closing the layer drops its
    // screens.
    ProbeRub* help() { return nav.surrub->current(); }
};

TEST_F(OverLayer, RisesOverTheMainTreeAndConsumesItsPath) {
    auto path = makeRubPath({4});
    ASSERT_TRUE(nav.app->showSurRub(path).ok());
    // Unlike a main move, showing the over-layer empties the caller's array, so each call needs a
    // new path.
    EXPECT_TRUE(path->empty());
    EXPECT_EQ(nav.app->numChildren(), 3);
    // The last index puts the layer in front of the background and the main tree.
    EXPECT_EQ(nav.app->getChildAt(2).get(), nav.surrub.get());
    EXPECT_EQ(help()->label, "4");
    nav.host.advance(300);
    EXPECT_EQ(nav.surrub->y(), 0);
    EXPECT_TRUE(nav.announced().empty());
    EXPECT_EQ(history(), (Strings{"[2]"}));
}

TEST_F(OverLayer, ClosedAfterItRoseItSlidesDownAndIsDestroyed) {
    nav.at({2})->request(RubManagerEvent::SHOW_SURRUB, makeRubPath({4}));
    nav.host.advance(300);
    // A weak pointer tells whether the screen was really destroyed without keeping it alive.
    std::weak_ptr<display::RubManager> screen = nav.surrub->rubAct;
    help()->request(RubManagerEvent::CLOSE_SURRUB);
    nav.host.advance(200);
    // Closing plays the 300 ms rise backwards. After 200 ms a third of it is left, with an eased
    // progress of 5/9, so the layer is at 480 * 4/9, about 213.3.
    EXPECT_NEAR(nav.surrub->y(), 480 * (1 - Easing::quadOut(1 / 3.0)), 1e-6);
    EXPECT_EQ(nav.app->numChildren(), 3);
    nav.host.advance(100);
    EXPECT_EQ(nav.surrub->y(), 480);
    EXPECT_EQ(nav.app->numChildren(), 2);
    EXPECT_TRUE(nav.surrub->obRubInterne.empty());
    EXPECT_TRUE(screen.expired());

    // Shown again, its screen is a new one.
    journal().clear();
    ASSERT_TRUE(nav.app->showSurRub(makeRubPath({4})).ok());
    EXPECT_EQ(journalOf("make"), (Strings{"4"}));
}

TEST_F(OverLayer, MainMoveWhileItRisesRunsItBackFromWhereItIs) {
    ASSERT_TRUE(nav.app->showSurRub(makeRubPath({4})).ok());
    nav.host.advance(100);
    ASSERT_TRUE(nav.app->goRub(makeRubPath({5})).ok());
    EXPECT_EQ(nav.app->numChildren(), 3);
    // The rise had run for 100 ms, so the way back takes 100 ms as well and not the full 300.
    nav.host.advance(100);
    EXPECT_EQ(nav.surrub->y(), 480);
    EXPECT_EQ(nav.app->numChildren(), 2);
}

TEST_F(OverLayer, ClosedInTheFrameItWasShownItGoesAtOnce) {
    ASSERT_TRUE(nav.app->showSurRub(makeRubPath({4})).ok());
    ASSERT_TRUE(nav.app->goRub(makeRubPath({5})).ok());
    // With no time spent rising there is nothing to play back, so the layer goes inside the call
    // itself, its screen hidden before it.
    EXPECT_EQ(nav.app->numChildren(), 2);
    EXPECT_EQ(nav.surrub->y(), 480);
    EXPECT_EQ(journalOf("hide"), (Strings{"4", "surrub"}));
}

TEST_F(OverLayer, ScreenThatClosesItsOwnLayerOutlivesItsRequest) {
    ASSERT_TRUE(nav.app->showSurRub(makeRubPath({4})).ok());
    ProbeRub* screen = help();
    std::weak_ptr<display::RubManager> alive = nav.surrub->rubAct;
    // Closed in the frame it was shown, the layer is taken away, and its screens dropped, inside
    // the screen's own request.
    screen->request(RubManagerEvent::CLOSE_SURRUB);
    EXPECT_EQ(nav.app->numChildren(), 2);
    EXPECT_TRUE(nav.surrub->obRubInterne.empty());
    ASSERT_FALSE(alive.expired());
    journal().push_back("after " + screen->label);  // the screen is still there to run its code
    // Even a step of 0 ms releases the screen, so the raw pointer must not be used after this
    // line.
    nav.host.advance(0);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(journal().back(), "after 4");
}

// A menu that remembers what it was shown and asks for moves on its display container.
class TestMenu : public appManager::IMenu {
  public:
    // Keeps the path as text, so later changes to the shared array cannot alter what was
    // remembered.
    void show(const RubPathPtr& pPath) override { shown.push_back(display::joinRubPath(*pPath)); }
    void enable() override {}
    void disable() override {}
    platform::DisplayObjectContainerPtr sprite() override { return container; }

    std::shared_ptr<platform::Sprite> container = std::make_shared<platform::Sprite>();
    std::vector<std::string> shown;
};

TEST_F(Moves, PluggedMenuFollowsMovesAndAsksForItsOwn) {
    auto menu = std::make_shared<TestMenu>();
    nav.app->addMenu(menu);
    ASSERT_TRUE(nav.app->goRub(makeRubPath({5})).ok());
    appManager::MenuEvent ask(appManager::MenuEvent::GORUB, makeRubPath({8}));
    // The menu has no link to the app of its own. Its requests reach the app through the container
    // that sprite() hands out.
    menu->container->dispatchEvent(ask);
    appManager::MenuEvent back(appManager::MenuEvent::GOBACK);
    menu->container->dispatchEvent(back);
    EXPECT_EQ(menu->shown, (Strings{"5"}));  // not told of its own move
    EXPECT_EQ(history(), (Strings{"2", "5", "[8]"}));
}

}  // namespace
}  // namespace tirvel::testing
