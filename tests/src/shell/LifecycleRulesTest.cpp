#include <gtest/gtest.h>

#include "src/shell/LaunchRules.h"
#include "src/shell/LifecycleRules.h"

namespace shell {
namespace {

using Back = LifecycleRules::BackAction;
using platform::StageOrientation;
using platform::Value;

TEST(LifecycleRulesTest, TheBackKeyPerLayout) {
    struct Case {
        bool tablet, hasBack, run;
        double w, h;
        Back action;
    };
    const Case cases[] = {
        // Handset: back in portrait; swallowed during a run and in landscape; else leave.
        {false, true, false, 750, 1334, Back::GoBack},
        {false, false, false, 750, 1334, Back::Leave},
        {false, true, true, 750, 1334, Back::Swallow},
        {false, false, true, 750, 1334, Back::Swallow},
        {false, true, false, 1334, 750, Back::Swallow},
        {false, false, false, 1334, 750, Back::Swallow},
        {false, true, true, 1334, 750, Back::Swallow},
        // A square screen is neither: the platform's action.
        {false, true, false, 800, 800, Back::Leave},
        // Tablet: back in either orientation; swallowed during a run; else leave.
        {true, true, false, 2048, 1536, Back::GoBack},
        {true, true, false, 1536, 2048, Back::GoBack},
        {true, false, false, 2048, 1536, Back::Leave},
        {true, true, true, 2048, 1536, Back::Swallow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LifecycleRules::backKey(c.tablet, c.hasBack, c.run, c.w, c.h), c.action)
            << (c.tablet ? "tablet" : "handset") << " back " << c.hasBack << " run " << c.run << " " << c.w
            << "x" << c.h;
    }
}

TEST(LifecycleRulesTest, TheSizeBeforeAnIosRotation) {
    using Size = LifecycleRules::Size;
    using Screen = LifecycleRules::Screen;
    // A 750 x 1334 screen at ratio 2 with a status bar 40 high: in portrait in normal display
    // (the stage 750 x 1294), in landscape in full screen (1334 x 750) or in normal display
    // (1334 x 710). The last field is the status bar the turned stage keeps.
    const Screen portrait{750, 1294, 750, 1334, 0};
    const Screen portraitToNormal{750, 1294, 750, 1334, 40};
    const Screen landscapeFull{1334, 750, 1334, 750, 40};
    const Screen landscapeNormal{1334, 710, 1334, 750, 40};
    struct Case {
        bool tablet, ios7;
        StageOrientation before, after;
        Screen screen;
        Size size;
    };
    const Case cases[] = {
        {false, true, StageOrientation::Default, StageOrientation::RotatedLeft, portrait, {1334, 750}},
        {false, false, StageOrientation::Default, StageOrientation::RotatedRight, portrait, {1334, 750}},
        // Back to portrait, the stage keeps its status bar: the screens fit the stage they had.
        {false, true, StageOrientation::RotatedLeft, StageOrientation::Default, landscapeFull, {750, 1294}},
        {false, true, StageOrientation::Default, StageOrientation::UpsideDown, portrait, {750, 1294}},
        {false,
         true,
         StageOrientation::RotatedLeft,
         StageOrientation::RotatedRight,
         landscapeFull,
         {1334, 750}},
        {true, true, StageOrientation::Default, StageOrientation::RotatedLeft, portraitToNormal, {1334, 710}},
        {true,
         true,
         StageOrientation::RotatedRight,
         StageOrientation::UpsideDown,
         landscapeNormal,
         {750, 1294}},
        {true,
         false,
         StageOrientation::Default,
         StageOrientation::RotatedLeft,
         portraitToNormal,
         {1334, 710}},
        {true, false, StageOrientation::UpsideDown, StageOrientation::Default, portraitToNormal, {750, 1294}},
    };
    for (const Case& c : cases) {
        const bool switches = LifecycleRules::switchesFamily(c.before, c.after);
        EXPECT_EQ(LifecycleRules::sizeBeforeIosRotation(c.tablet, switches, c.ios7, c.screen, 2), c.size)
            << (c.tablet ? "tablet " : "handset ") << platform::orientationName(c.before) << " to "
            << platform::orientationName(c.after) << (c.ios7 ? " iOS 7+" : " iOS 6");
    }
}

TEST(LifecycleRulesTest, TheBlackScreenGuardSkipsOldSystems) {
    for (const char* old : {"5.1", "6.0.1", "7.0"}) {
        EXPECT_FALSE(LifecycleRules::needsBlackScreenGuard(old)) << old;
    }
    for (const char* recent : {"9", "12.4", "17.1", "", "8.0"}) {
        EXPECT_TRUE(LifecycleRules::needsBlackScreenGuard(recent)) << recent;
    }
}

TEST(LaunchRulesTest, TheSeriesWhosePackALaunchNeeds) {
    Value entry = Value::object();
    entry.set("s", "p4");
    Value other = Value::object();
    other.set("s", 12);
    const Value history = Value::array({other, entry});
    struct Case {
        const char* mode;
        Value id;
        Value resolved;
    };
    const Case cases[] = {
        {"base", 12, 12},
        {"piege", "p3", "p3"},
        {"exam", 1, 1},
        {"histo", 1, 1},
        {"histoS", 0, 12},
        {"histoP", 1, "p4"},
        {"histoR", 1, "p4"},
        {"histoO", 2, Value::null()},
        {"histoS", -1, Value::null()},
        {"histoS", 0.5, Value::null()},
        {"histoS", "0", Value::null()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LaunchRules::resolvedSerieId(c.mode, c.id, history).debugString(), c.resolved.debugString())
            << c.mode << " " << c.id.debugString();
    }
    EXPECT_TRUE(LaunchRules::resolvedSerieId("histoS", 0, Value()).isNull());
}

TEST(LaunchRulesTest, ADrawnTestNeedsPackOneAndFiveSeriesPacks) {
    struct Case {
        const char* mode;
        bool mediaDB;
        std::vector<int> packs;
        bool enough;
    };
    const Case cases[] = {
        {"exam", true, {1, 2, 3, 4}, false},
        // Trap packs count as 0 and count towards the five.
        {"exam", true, {0, 1, 2, 3, 4}, true},
        {"thema", true, {2, 3, 4, 5, 6, 7}, false},
        {"histo", true, {}, false},
        {"histo", true, {1, 10, 2, 3, 4}, true},
        {"exam", false, {}, true},
        {"base", true, {}, true},
        {"histoS", true, {}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LaunchRules::packsEnough(c.mode, c.mediaDB, c.packs), c.enough)
            << c.mode << " " << c.packs.size() << " packs";
    }
}

TEST(LaunchRulesTest, TheDownloadPopupTakesTheIdAsText) {
    EXPECT_EQ(LaunchRules::packIdText(12), "12");
    EXPECT_EQ(LaunchRules::packIdText(10003.0), "10003");
    EXPECT_EQ(LaunchRules::packIdText("p4"), "p4");
    EXPECT_EQ(LaunchRules::packIdText(2.5), "");
    EXPECT_EQ(LaunchRules::packIdText(Value::null()), "");
}

}  // namespace
}  // namespace shell
