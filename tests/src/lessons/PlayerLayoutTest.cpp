#include <gtest/gtest.h>

#include "src/lessons/PlayerLayout.h"

namespace lessons {
namespace {

using Size = PlayerLayout::Size;
using StageSize = PlayerLayout::StageSize;

TEST(PlayerLayoutTest, ThePassesLayOutForTheScreenAfterTheTurn) {
    struct Case {
        const char* what;
        bool tablet;
        bool toPortrait;
        StageSize stage;
        Size expected;
    };
    // An iPhone 8 (750 x 1334) and an iPad (1536 x 2048), their status bars 40 px.
    const Case ios[] = {
        {"handset portrait, standing portrait", false, true, {750, 1294, 750, 1334, 40}, {750, 1294}},
        {"handset portrait from full-screen landscape, the status bar back",
         false,
         true,
         {1334, 750, 1334, 750, 40},
         {750, 1294}},
        {"handset landscape, standing portrait: the whole screen",
         false,
         false,
         {750, 1294, 750, 1334, 40},
         {1334, 750}},
        {"handset landscape, standing landscape", false, false, {1334, 710, 1334, 750, 40}, {1334, 750}},
        // The tablet never goes full screen: the stage it turns to keeps the status bar.
        {"tablet landscape, standing portrait", true, false, {1536, 2008, 1536, 2048, 40}, {2048, 1496}},
        {"tablet portrait, standing landscape", true, true, {2048, 1496, 2048, 1536, 40}, {1536, 2008}},
        {"tablet landscape, standing landscape", true, false, {2048, 1496, 2048, 1536, 40}, {2048, 1496}},
    };
    for (const Case& c : ios) {
        const Size got = PlayerLayout::iosPassSize(c.toPortrait, c.stage, c.tablet);
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
    struct AndroidCase {
        const char* what;
        bool tablet;
        StageSize stage;
        Size expected;
    };
    const AndroidCase android[] = {
        {"handset portrait: the stage", false, {720, 1232, 720, 1280}, {720, 1232}},
        {"handset landscape: the whole screen", false, {1280, 672, 1280, 720}, {1280, 720}},
        {"tablet landscape: the stage", true, {1920, 1152, 1920, 1200}, {1920, 1152}},
    };
    for (const AndroidCase& c : android) {
        const Size got = PlayerLayout::androidPassSize(c.tablet, c.stage);
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

TEST(PlayerLayoutTest, FitAndPlaceFillTheSpaceAndCentreWhatShowsUpright) {
    struct Case {
        const char* what;
        Size declared, space;
        bool landscape;
        double scale, x, y;
    };
    // The close button's bottom at 100; the loader stands at y 40 before the pass.
    const Case cases[] = {
        {"a wide scene in portrait goes below the close button",
         {800, 344},
         {750, 1294},
         false,
         750.0 / 800,
         0,
         110},
        {"a tall picture in portrait keeps its y and is centred",
         {300, 600},
         {750, 1294},
         false,
         1294.0 / 600,
         (750 - 300 * 1294.0 / 600) / 2,
         40},
        {"landscape centres on the declared width",
         {800, 344},
         {1334, 500},
         true,
         500.0 / 344,
         667 - 400 * 500.0 / 344,
         0},
        {"enlarged as well as shrunk", {400, 172}, {1334, 750}, true, 1334.0 / 400, 0, 0},
    };
    for (const Case& c : cases) {
        const auto p = PlayerLayout::place(c.declared, c.space, c.landscape, 0, 40, 100);
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.what;
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.what;
    }
    // A content without a usable declared size is not placed.
    EXPECT_EQ(PlayerLayout::place({0, 344}, {750, 1294}, false, 0, 40, 100).scale, 0);
}

TEST(PlayerLayoutTest, TheVideoTakesTheFullWidthBelowTheCloseButtonOrCentred) {
    const auto portrait = PlayerLayout::videoViewport({320, 180}, {750, 1294}, false, 100);
    EXPECT_EQ(portrait.x, 0);
    EXPECT_EQ(portrait.y, 110);
    EXPECT_EQ(portrait.width, 750);
    EXPECT_EQ(portrait.height, 421);  // 421.875 cut
    const auto landscape = PlayerLayout::videoViewport({320, 180}, {1334, 600}, true, 100);
    EXPECT_EQ(landscape.height, 750);  // 750.375 cut
    EXPECT_EQ(landscape.y, 300 - 375);
    EXPECT_EQ(PlayerLayout::videoViewport({0, 0}, {750, 1294}, false, 100).width, 0);
}

}  // namespace
}  // namespace lessons
