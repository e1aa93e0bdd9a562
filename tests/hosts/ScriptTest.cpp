#include <gtest/gtest.h>

#include "hosts/common/Script.h"
#include "hosts/common/ScriptRunner.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/Sprite.h"
#include "platform/input/MouseEvent.h"
#include "platform/testing/Headless.h"

namespace hosts {
namespace {

TEST(Script, ParsesEveryStepAndNamesTheBadLine) {
    auto steps = parseScript(
        "# a comment\n"
        "wait 600\n"
        "tap 10 20   # trailing comment\n"
        "drag 0 0 100 0 300\n"
        "pinch 50 50 1.5 200\n"
        "key back\n"
        "type Bonjour à tous\n"
        "rotate rotatedLeft\n"
        "background\nforeground\n"
        "screenshot home\n");
    ASSERT_TRUE(steps.ok()) << steps.error().describe();
    ASSERT_EQ(steps->size(), 10u);
    EXPECT_EQ((*steps)[1].numbers, (std::vector<double>{10, 20}));
    EXPECT_EQ((*steps)[5].text, "Bonjour à tous");

    struct Bad {
        const char* text;
        const char* why;
    };
    for (const auto& bad :
         {Bad{"wait\n", "line 1: expected 1 numbers"}, Bad{"tap 1 2 3\n", "unexpected words"},
          Bad{"\n\nfly 1 2\n", "line 3: unknown step"}, Bad{"key\n", "expected a word"}}) {
        auto r = parseScript(bad.text);
        ASSERT_FALSE(r.ok()) << bad.text;
        EXPECT_NE(r.error().message.find(bad.why), std::string::npos) << r.error().message;
    }
}

TEST(Script, RunsInputOnTheVirtualClock) {
    platform::testing::Headless host(200, 200);
    platform::NativeApplication::instance().resetForTests();
    auto button = std::make_shared<platform::Sprite>();
    button->graphics().beginFill(0);
    button->graphics().drawRect(0, 0, 50, 50);
    host.stage().addChild(button);
    int clicks = 0;
    button->addEventListener(platform::MouseEvent::CLICK, [&](platform::Event&) { ++clicks; });
    std::vector<std::string> shots;
    ScriptRunner runner(host.platform(), {[&](const std::string& name) {
                                              shots.push_back(name);
                                              return true;
                                          },
                                          nullptr});
    auto steps = parseScript("wait 1000\ntap 10 10\nbackground\nscreenshot after\nkey back\n");
    ASSERT_TRUE(steps.ok());
    ASSERT_TRUE(runner.run(*steps).ok());
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(host.now(), 1050);
    EXPECT_EQ(shots, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(platform::NativeApplication::instance().isActive());
    EXPECT_TRUE(platform::NativeApplication::instance().exitRequested());
    platform::NativeApplication::instance().resetForTests();
}

}  // namespace
}  // namespace hosts
