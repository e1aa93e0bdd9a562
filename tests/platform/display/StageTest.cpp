/*
 * Drives a stage on a headless host through rotation, full screen, frame pacing and
 * auto-orientation. The tests compare what listeners hear with what the stage reports afterwards.
 * Time moves through the host's advance, so frame counts are exact, and a new host per test keeps
 * listeners and sizes apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/FullScreenEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageOrientationEvent.h"
#include "platform/testing/Headless.h"

namespace platform {
namespace {

using testing::Headless;

TEST(Stage, ARotationCanBeVetoedOtherwiseItTurnsResizesAndReports) {
    Headless host(750, 1334);
    std::vector<std::string> log;
    bool veto = true;
    host.stage().addEventListener(StageOrientationEvent::ORIENTATION_CHANGING, [&](Event& e) {
        auto& o = static_cast<StageOrientationEvent&>(e);
        log.push_back(std::string("changing ") + orientationName(o.beforeOrientation) + ">" +
                      orientationName(o.afterOrientation));
        if (veto) {
            e.preventDefault();
        }
    });
    host.stage().addEventListener(Event::RESIZE, [&](Event&) {
        log.push_back("resize " + std::to_string(host.stage().stageWidth()) + "x" +
                      std::to_string(host.stage().stageHeight()));
    });
    host.stage().addEventListener(StageOrientationEvent::ORIENTATION_CHANGE,
                                  [&](Event&) { log.push_back("changed"); });

    // The refused attempt still logs its "changing" line but leaves the width at 750 and sends
    // neither resize nor change. That is why the expected log holds the "changing" line twice.
    EXPECT_FALSE(host.rotate(StageOrientation::RotatedLeft));
    EXPECT_EQ(host.stage().stageWidth(), 750);
    veto = false;
    EXPECT_TRUE(host.rotate(StageOrientation::RotatedLeft));
    // The resize listener already reads the swapped size, so the stage has turned 750x1334 into
    // 1334x750 before it reports, and "changed" comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"changing default>rotatedLeft", "changing default>rotatedLeft",
                                             "resize 1334x750", "changed"}));
    EXPECT_EQ(host.stage().orientation(), StageOrientation::RotatedLeft);
}

TEST(Stage, FullScreenGivesTheStatusBarBack) {
    Headless host(750, 1334);
    host.stage().setScreenSize(750, 1334, 40);
    // The third argument is taken off the height: 1334 - 40 = 1294. Full screen gives those 40
    // back.
    EXPECT_EQ(host.stage().stageHeight(), 1294);
    bool full = false;
    host.stage().addEventListener(FullScreenEvent::FULL_SCREEN,
                                  [&](Event& e) { full = static_cast<FullScreenEvent&>(e).fullScreen; });
    host.stage().setDisplayState(DisplayState::FullScreenInteractive);
    EXPECT_TRUE(full);
    EXPECT_EQ(host.stage().stageHeight(), 1334);
    EXPECT_EQ(host.stage().fullScreenHeight(), 1334);
}

TEST(Stage, FrameRateIsSetAtRunTimeAndRendersOnlyWhenSomethingChanged) {
    Headless host(100, 100, 5);
    int renders = 0;
    host.platform().setRenderHook([&] {
        ++renders;
        // The hook takes the renderer's place, so it has to tell the stage that its present
        // content has been drawn.
        host.stage().markRendered();
    });
    host.advance(1000);
    EXPECT_EQ(renders, 1);  // the first frame draws the new stage, then nothing changes
    host.stage().setFrameRate(60);
    EXPECT_EQ(host.stage().frameRate(), 60);
    auto s = std::make_shared<Sprite>();
    host.stage().addChild(s);
    // At 60 frames a second a frame lasts about 16.7 ms, so 17 ms is enough for the one that draws
    // the new child. At the earlier rate of 5 the period was 200 ms.
    host.advance(17);
    EXPECT_EQ(renders, 2);
    host.advance(1000);
    EXPECT_EQ(renders, 2);
}

TEST(Stage, AutoOrientsCanBeRefusedByTheDevice) {
    Headless host;
    host.stage().setAutoOrientsRefused(true);
    // The refusal shows in the return value, and the setting keeps its earlier value.
    EXPECT_FALSE(host.stage().setAutoOrients(false));
    EXPECT_TRUE(host.stage().autoOrients());
}

}  // namespace
}  // namespace platform
