/*
 * Drives a tree of ProbeRub screens through goRub on a headless stage and checks what is shown,
 * what is cached and in which order screens are made, shown, opened, closed and hidden. Screens
 * write these steps to the shared journal, which use() clears after mounting a new root and tests
 * clear again before the move they examine. With immediate transitions a move ends inside goRub;
 * sliding ones need host.advance to move time on. Other cases feed maps that name unusable classes
 * or cannot be parsed, and check the resulting errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestRubs.h"
#include "platform/display/Sprite.h"

namespace tirvel::testing {
namespace {

using platform::testing::TraceCapture;
using Strings = std::vector<std::string>;

// A container whose children all use the immediate transition, so that each move is whole
// before goRub returns.
const char* kImmediateMap =
    R"(<structure><rubriques classTween="tirvel.display.rubTransition.RubTransitionNull">
  <rub id="1" classRub="rubs.MainMenu" classTween="tirvel.display.rubTransition.RubTransitionNull"/>
  <rub id="2" classRub="rubs.MainMenu" classTween="tirvel.display.rubTransition.RubTransitionNull">
    <rub id="1" classRub="rubs.SerieBase" classTween="tirvel.display.rubTransition.RubTransitionNull"/>
    <rub id="2" classRub="rubs.SerieBase" classTween="tirvel.display.rubTransition.RubTransitionNull"/>
  </rub>
  <rub id="3" classRub="rubs.MainMenu" classTween="tirvel.display.rubTransition.RubTransitionNull"/>
</rubriques></structure>)";

// Mounts a fresh root container for each test. The journal, the show hooks and transiBack are
// static and outlive a test, so SetUp resets them before any screen is built.
class ScreenContainer : public ::testing::Test {
  protected:
    // Declared before root, so it is destroyed after it and the stage outlives the fixture's own
    // hold on the container.
    platform::testing::Headless host{320, 480, 10};
    ProbeRubPtr root;

    void SetUp() override {
        registerTestClasses();
        journal().clear();
        showHooks().clear();
        AppManager::transiBack = false;
        use(loadScreenMap());
    }
    void TearDown() override { showHooks().clear(); }

    void use(const RubNode& map) {
        if (root) {
            host.stage().removeChild(root.get());
        }
        // The root is built from the rubriques list itself, so its label is "rubriques" and the
        // screens directly below it are labelled by their bare id.
        root = std::make_shared<ProbeRub>(map.child("rubriques"));
        host.stage().addChild(root);
        // Drops the root's own make and show lines, so that expected journals hold only what later
        // moves cause.
        journal().clear();
    }

    // Takes the path by value because goRub removes the ids it follows; the caller's path stays
    // whole.
    bool go(RubPath path) { return root->goRub(path).value(); }
    ProbeRub* cached(ProbeRub& container, const std::string& id) {
        // Cache keys are "rub" plus the id's text, so id "3" is found under "rub3". An id that was
        // never visited gives null.
        auto it = container.obRubInterne.find("rub" + id);
        return it == container.obRubInterne.end() ? nullptr : static_cast<ProbeRub*>(it->second.get());
    }
};

TEST_F(ScreenContainer, IdsAreFoundByTheirTextForm) {
    struct Case {
        RubPath path;
        bool found;
        std::string shown;  // label of the deepest current screen after the move
    };
    const std::vector<Case> cases = {
        {{3}, true, "3"},          {{"3"}, true, "3"},
        {{"03"}, false, ""},       {{3.0}, true, "3"},
        {{4, 1.1}, true, "4/1.1"}, {{4, "1.1"}, true, "4/1.1"},
        {{4, 1}, true, "4/1"},     {{"10", "53b"}, true, "10/53b"},
        {{"3.0"}, false, ""},
    };
    for (const auto& c : cases) {
        // A new container for each case: a refused path must leave no current screen, which would
        // not show if an earlier case had already moved.
        use(loadScreenMap());
        RubPath path = c.path;
        // The trace text is built before goRub runs, since the path is shortened by the move.
        SCOPED_TRACE(display::joinRubPath(path));
        EXPECT_EQ(root->goRub(path).value(), c.found);
        ProbeRub* deepest = root->current();
        // Follows the current screens down to the last one, so {4, 1.1} ends at the label "4/1.1".
        // With no current screen at all the label compares as empty.
        while (deepest && deepest->current()) {
            deepest = deepest->current();
        }
        EXPECT_EQ(deepest ? deepest->label : "", c.shown);
    }
}

TEST_F(ScreenContainer, NumberAndTextPathsReachOneCachedScreen) {
    ASSERT_TRUE(go({3, 1}));
    ProbeRub* first = root->current()->current();
    ASSERT_TRUE(go({2}));
    ASSERT_TRUE(go({"3", "1"}));
    // Pointer equality shows that the text path came back to the very screen the number path made,
    // and the journal below has no second "make 3" or "make 3/1".
    EXPECT_EQ(root->current()->current(), first);
    EXPECT_EQ(root->obRubInterne.count("rub3"), 1u);
    EXPECT_EQ(journalOf("make"), (Strings{"3", "3/1", "2"}));
}

TEST_F(ScreenContainer, PathIsConsumedAsFarAsItWasFollowed) {
    RubPath both{3, 1};
    EXPECT_TRUE(root->goRub(both).value());
    EXPECT_TRUE(both.empty());

    // 2 is found and shown, 7 is taken off the path but matches nothing, and the walk stops there,
    // so the trailing 1 is never looked at and remains.
    RubPath badSecond{2, 7, 1};
    EXPECT_FALSE(root->goRub(badSecond).value());
    // The first level moved; the unknown id is gone with it.
    EXPECT_EQ(root->current()->label, "2");
    ASSERT_EQ(badSecond.size(), 1u);
    EXPECT_EQ(badSecond[0].text(), "1");

    // An empty path is an ordinary false result, not an error.
    RubPath empty;
    EXPECT_FALSE(root->goRub(empty).value());
}

TEST_F(ScreenContainer, FirstMoveAddsAndOpensAndClosesNothing) {
    use(parseMap(kImmediateMap));
    ASSERT_TRUE(go({2, 1}));
    // Each level moves before the next one is entered.
    EXPECT_EQ(journal(), (Strings{"make 2", "show 2", "open 2", "make 2/1", "show 2/1", "open 2/1"}));
    EXPECT_EQ(root->numChildren(), 1);
}

TEST_F(ScreenContainer, MoveToWhatIsShownChangesNothing) {
    use(parseMap(kImmediateMap));
    ASSERT_TRUE(go({2, 1}));
    journal().clear();
    EXPECT_TRUE(go({2, 1}));
    EXPECT_TRUE(journal().empty());
}

TEST_F(ScreenContainer, SwapClosesTheShownScreenThenOpensTheNew) {
    use(parseMap(kImmediateMap));
    ASSERT_TRUE(go({1}));
    journal().clear();
    ASSERT_TRUE(go({3}));
    // The closing screen signals go-next first, on which the container opens the new one; then
    // its close finishes and it leaves the display.
    EXPECT_EQ(journal(), (Strings{"make 3", "show 3", "close 1", "open 3", "hide 1"}));
    // rubLast goes on pointing at the screen that was left, even after its close has ended and it
    // is off the display.
    EXPECT_EQ(root->rubLast.get(), cached(*root, "1"));
    ASSERT_EQ(root->numChildren(), 1);
    EXPECT_EQ(root->getChildAt(0).get(), cached(*root, "3"));
}

TEST_F(ScreenContainer, ContainerLeftAndEnteredAgainShowsItsChildAfresh) {
    use(parseMap(kImmediateMap));
    ASSERT_TRUE(go({2, 1}));
    ProbeRub* two = root->current();
    ASSERT_TRUE(go({3}));
    // Its close forgot its child, and the end of its close took that child off with it.
    EXPECT_EQ(two->rubAct, nullptr);
    EXPECT_EQ(two->rubLast, nullptr);
    EXPECT_EQ(two->numChildren(), 0);
    journal().clear();
    ASSERT_TRUE(go({2, 1}));
    // There is no "make" line because 2 and 2/1 come from the cache. 2/1 is shown and opened with
    // nothing to close, as on a first move, because 2 no longer had a current child.
    EXPECT_EQ(journal(), (Strings{"show 2", "close 3", "open 2", "hide 3", "show 2/1", "open 2/1"}));
}

TEST_F(ScreenContainer, ScreenStillSlidingOutIsReopenedInPlace) {
    // 2 and 8 slide (transiAppBase, 0.4 s in, 0.3 s out).
    ASSERT_TRUE(go({2}));
    // 500 ms is longer than the 0.4 s slide in, so 2 is at rest before the next move starts.
    host.advance(500);
    ASSERT_TRUE(go({8}));
    // At 10 frames a second this is a single frame of the 0.3 s slide out, so 2 is still on the
    // display when it is asked for again.
    host.advance(100);
    ProbeRub* two = cached(*root, "2");
    ProbeRub* eight = cached(*root, "8");
    platform::testing::EventRecorder twoEvents;
    twoEvents.watch(*two, RubTransitionEvent::ON_CLOSEFINISHED);
    journal().clear();

    ASSERT_TRUE(go({2}));
    EXPECT_EQ(root->rubAct.get(), two);
    EXPECT_EQ(root->rubLast.get(), eight);
    // 2 opens at once and again when 8 signals go-next; it never leaves the display.
    EXPECT_EQ(journal(), (Strings{"open 2", "close 8", "open 2"}));
    host.advance(1000);
    // The interrupted close of 2 must never report its end, because that is the point at which a
    // container takes a closed screen off the display.
    EXPECT_EQ(twoEvents.count(RubTransitionEvent::ON_CLOSEFINISHED), 0);
    EXPECT_EQ(two->parent(), root.get());
    EXPECT_EQ(two->x(), 0);
    EXPECT_EQ(eight->parent(), nullptr);
    EXPECT_EQ(journalOf("hide"), (Strings{"8"}));
}

TEST_F(ScreenContainer, DroppedCacheMakesNewScreensAndFreesTheOldOnlyAfterTheCall) {
    use(parseMap(kImmediateMap));
    ASSERT_TRUE(go({2, 1}));
    // A weak pointer, so that the test itself does not keep the old screen alive.
    std::weak_ptr<display::RubManager> old = root->rubAct;
    root->setDataToNull(true, true);
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_TRUE(root->obRubInterne.empty());
    EXPECT_FALSE(old.expired());  // still held until the loop turns
    // Turns the loop without moving time on, which is enough to release the dropped screens.
    host.advance(0);
    EXPECT_TRUE(old.expired());

    journal().clear();
    ASSERT_TRUE(go({2, 1}));
    // With the cache gone the same path has to build both levels again, where an earlier visit
    // would otherwise have been reused.
    EXPECT_EQ(journalOf("make"), (Strings{"2", "2/1"}));
    EXPECT_EQ(journalOf("show"), (Strings{"2", "2/1"}));
}

TEST_F(ScreenContainer, DroppedCacheKeepsHasChildrenAndForgetsNothingElseWithoutTheFlag) {
    use(parseMap(kImmediateMap));
    ASSERT_TRUE(go({1}));
    // With false as the first argument the current screen is kept while the cache is dropped; the
    // call without arguments below forgets the current screen as well.
    root->setDataToNull(false, true);
    // The current screen survives as the current screen, though no longer cached.
    EXPECT_EQ(root->current()->label, "1");
    EXPECT_TRUE(root->hasChildren);
    root->setDataToNull();
    EXPECT_EQ(root->rubAct, nullptr);
    EXPECT_TRUE(root->hasChildren);
}

// A screen map whose screens or transitions cannot all be made.
struct BadMapCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    const char* rub;  // the `rub` element under test, id "9"
    RubPath path;
    std::string error;   // error code, empty when the move succeeds
    bool found;          // result when it succeeds
    std::string traced;  // a fragment of the trace log
};

// Reuses the container fixture and adds one bad map per run.
class BadScreenMap : public ScreenContainer, public ::testing::WithParamInterface<BadMapCase> {};

TEST_P(BadScreenMap, FailsNamingTheClassAndLeavesTheContainerAsItWas) {
    const BadMapCase& c = GetParam();
    std::string text =
        std::string(R"(<structure><rubriques classTween="tirvel.display.rubTransition.RubTransitionNull">)") +
        R"(<rub id="1" classRub="rubs.MainMenu" classTween="tirvel.display.rubTransition.RubTransitionNull"/>)" +
        c.rub + "</rubriques></structure>";
    // Screen 1 is sound and becomes current first, so a failed move to 9 has an existing state
    // that it could disturb.
    use(parseMap(text));
    ASSERT_TRUE(go({1}));
    root->hasChildren = false;  // to see whether the failed attempt leaves it set
    journal().clear();
    TraceCapture trace;

    RubPath path = c.path;
    // The whole result is kept because an error (a class that cannot be used) and a plain false
    // (an id that is not in the map) are different outcomes.
    platform::Result<bool> result = root->goRub(path);
    if (c.error.empty()) {
        ASSERT_TRUE(result.ok()) << result.error().describe();
        EXPECT_EQ(result.value(), c.found);
    } else {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, c.error);
        EXPECT_EQ(root->current()->label, "1");
        // rubLast is still null because 1 was the first screen; a failed attempt that had already
        // shifted current to last would leave 1 here.
        EXPECT_EQ(root->rubLast, nullptr);
        EXPECT_EQ(root->numChildren(), 1);
        // A screen that failed to be made must not be cached, or a later move would find it
        // instead of reporting the error again.
        EXPECT_EQ(root->obRubInterne.count("rub9"), 0u);
        EXPECT_FALSE(root->hasChildren);
        EXPECT_TRUE(journalOf("show").empty());
    }
    // Checked on both branches, since a duplicate id, an unknown id and an empty path leave their
    // message in the trace although goRub returns no error.
    EXPECT_TRUE(trace.contains(c.traced)) << c.traced;
}

// In the duplicate case the second element names an unregistered class, so the move can succeed
// only if the first one is used. "09" stays unknown beside "9" because ids match by text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScreenMap,
    ::testing::Values(
        BadMapCase{"MissingClassRub",
                   R"(<rub id="9"/>)",
                   {9},
                   "not-registered",
                   false,
                   R"(screen class "" is not registered)"},
        BadMapCase{"UnregisteredClass",
                   R"(<rub id="9" classRub="rubs.Nowhere"/>)",
                   {9},
                   "not-registered",
                   false,
                   R"("rubs.Nowhere" is not registered)"},
        BadMapCase{"TransitionAsScreen",
                   R"(<rub id="9" classRub="tirvel.display.rubTransition.RubTransitionNull"/>)",
                   {9},
                   "not-a-screen",
                   false,
                   R"("tirvel.display.rubTransition.RubTransitionNull" is not a screen class)"},
        BadMapCase{"UnregisteredTransition",
                   R"(<rub id="9" classRub="rubs.MainMenu" classTween="transition.Nowhere"/>)",
                   {9},
                   "not-registered",
                   false,
                   R"(transition class "transition.Nowhere" is not registered)"},
        BadMapCase{"ScreenAsTransition",
                   R"(<rub id="9" classRub="rubs.MainMenu" classTween="rubs.MainMenu"/>)",
                   {9},
                   "not-a-transition",
                   false,
                   R"("rubs.MainMenu" is not a transition class)"},
        BadMapCase{"DuplicateIdTakesTheFirst",
                   R"(<rub id="9" classRub="rubs.MainMenu"/><rub id="9" classRub="rubs.Nowhere"/>)",
                   {"9"},
                   "",
                   true,
                   R"(2 screens with the id "9")"},
        BadMapCase{
            "UnknownId", R"(<rub id="9" classRub="rubs.MainMenu"/>)", {"09"}, "", false, R"(no screen "09")"},
        BadMapCase{"EmptyPath", R"(<rub id="9" classRub="rubs.MainMenu"/>)", {}, "", false, "empty path"}),
    [](const auto& row) { return std::string(row.param.name); });

// Neither the list nor the screen names a classTween here, so the default applies to the root and
// to the child alike.
TEST_F(ScreenContainer, MissingTransitionNameMeansTheDefaultSlide) {
    use(parseMap(R"(<structure><rubriques><rub id="1" classRub="rubs.MainMenu"/></rubriques></structure>)"));
    ASSERT_TRUE(go({1}));
    EXPECT_NE(
        dynamic_cast<display::rubTransition::RubTransitionDefault*>(root->current()->rubTransition.get()),
        nullptr);
    EXPECT_NE(dynamic_cast<display::rubTransition::RubTransitionDefault*>(root->rubTransition.get()),
              nullptr);
}

TEST_F(ScreenContainer, RootWithAnUnknownTransitionIsRefused) {
    auto made = display::RubManager::create(
        parseMap(R"(<structure><fond classTween="nowhere.Tween"/></structure>)").child("fond"));
    // A root is checked when it is created: the bad transition comes back as an error that quotes
    // the class name, before any move is tried.
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.error().message.find("\"nowhere.Tween\""), std::string::npos);
}

TEST_F(ScreenContainer, LeafWhoseChildFailedKeepsItsOwnBottomChildAtItsClose) {
    use(parseMap(R"(<structure><rubriques classTween="tirvel.display.rubTransition.RubTransitionNull">
      <rub id="1" classRub="rubs.MainMenu" classTween="tirvel.display.rubTransition.RubTransitionNull">
        <rub id="1" classRub="rubs.Nowhere"/>
      </rub>
      <rub id="2" classRub="rubs.MainMenu" classTween="tirvel.display.rubTransition.RubTransitionNull"/>
    </rubriques></structure>)"));
    // Makes 1 current first, so that the later path {1, 1} fails inside the leaf and not at the
    // root.
    ASSERT_TRUE(go({1}));
    ProbeRub* leaf = root->current();
    auto background = std::make_shared<platform::Sprite>();
    // The sprite is the leaf's only child, in the position where a real container would hold its
    // screen.
    leaf->addChild(background);

    RubPath into{1, 1};
    // The error comes from 1/1, whose class is not registered. The attempt must not leave 1 marked
    // as having a child screen, or the end of its close would take the background off.
    EXPECT_FALSE(root->goRub(into).ok());
    ASSERT_TRUE(go({2}));
    EXPECT_EQ(background->parent(), leaf);
}

TEST_F(ScreenContainer, ClosedContainerWhoseOnlyChildIsItsScreenIsLeftEmpty) {
    use(parseMap(kImmediateMap));
    ASSERT_TRUE(go({2, 2}));
    ProbeRub* two = root->current();
    ASSERT_TRUE(go({1}));
    // The counterpart of the leaf case: here the child is a screen that was really shown, so the
    // end of the close does remove it.
    EXPECT_EQ(two->numChildren(), 0);
    // The end of 2's close takes its child off first, then its container takes 2 off.
    EXPECT_EQ(journalOf("hide"), (Strings{"2/2", "2"}));
}

// Screen map texts that are refused before any screen is made.
struct BadMapTextCase {
    const char* name;
    const char* text;
    const char* traced;  // a fragment of the error's message
};

class BadScreenMapText : public ::testing::TestWithParam<BadMapTextCase> {};

// A refused text gives the code "corrupt" and a message that holds both the word "offset" and the
// case's own fragment.
TEST_P(BadScreenMapText, IsRefusedWithItsPosition) {
    const BadMapTextCase& c = GetParam();
    auto parsed = RubNode::parse(c.text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().code, "corrupt");
    EXPECT_NE(parsed.error().message.find("offset"), std::string::npos) << parsed.error().message;
    EXPECT_NE(parsed.error().message.find(c.traced), std::string::npos) << parsed.error().message;
}

// The last case puts a comment before the DOCTYPE, so looking only at the very start of the text
// would not be enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScreenMapText,
    ::testing::Values(
        BadMapTextCase{"Malformed", "<structure><rubriques><rub id=\"1\"></rubriques></structure>", "offset"},
        // Only the predefined entities are known: a map that declares its own is not read at all.
        BadMapTextCase{"Doctype", R"(<!DOCTYPE s [<!ENTITY x "boom">]><s a="&x;"/>)", "DOCTYPE"},
        BadMapTextCase{"DoctypeAfterComment", "<!-- map --><!DOCTYPE structure><structure/>", "DOCTYPE"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ScreenContainer, ToolkitClassesAreRegisteredUnderTheirNames) {
    // The registry is one shared instance, already filled by SetUp, which also registers ProbeRub
    // under the RubManager name.
    auto& registry = display::ClassRegistry::instance();
    for (const char* name : {"tirvel.display.RubManager", "tirvel.display.rubTransition.RubTransitionDefault",
                             "tirvel.display.rubTransition.RubTransitionPanneaux",
                             "tirvel.display.rubTransition.RubTransitionNull",
                             "tirvel.display.rubTransition.RubTransitionSurRubBase",
                             "transition.transiAppBase", "transition.RubTransitionSpecialIni"}) {
        EXPECT_TRUE(registry.isRegistered(name)) << name;
    }
    // Names are case-sensitive: this one differs from a registered name only in the small t of
    // "rubtransition".
    EXPECT_FALSE(registry.isRegistered("tirvel.display.rubtransition.RubTransitionNull"));
}

}  // namespace
}  // namespace tirvel::testing
