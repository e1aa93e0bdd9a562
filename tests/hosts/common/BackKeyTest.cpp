#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hosts/common/KeyNames.h"
#include "hosts/common/Script.h"
#include "hosts/common/ScriptRunner.h"
#include "platform/device/DeviceKeys.h"
#include "platform/device/NativeApplication.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/testing/Headless.h"

namespace hosts {
namespace {

using platform::Event;
namespace Keyboard = platform::Keyboard;
using platform::KeyboardEvent;
using platform::NativeApplication;

// The three ways Back reaches the application: the desktop's Escape key, a script's
// "key back" step and a test's key press.
struct Path {
    const char* name;
    std::function<void(platform::testing::Headless&)> pressBack;
};

const std::vector<Path>& paths() {
    static const std::vector<Path> table = {
        {"desktop Escape",
         [](platform::testing::Headless& host) {
             auto back = keyNamed("back");
             platform::DeviceKeys::press(host.stage(), back->keyCode, back->charCode);
         }},
        {"script key back",
         [](platform::testing::Headless& host) {
             ScriptRunner runner(host.platform(), {});
             ASSERT_TRUE(runner.run(*parseScript("key back\n")).ok());
         }},
        {"test harness", [](platform::testing::Headless& host) { host.key(Keyboard::BACK); }},
    };
    return table;
}

TEST(BackKey, EveryHostDeliversItToTheStageThenToTheApplication) {
    struct Case {
        bool stagePrevents;
        bool applicationPrevents;
        std::vector<std::string> heard;
        bool leaves;
    };
    const Case cases[] = {
        {false, false, {"stage", "application"}, true},
        {true, false, {"stage"}, false},
        {false, true, {"stage", "application"}, false},
    };
    for (const Path& path : paths()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + (c.stagePrevents ? ", stage prevents" : "") +
                         (c.applicationPrevents ? ", application prevents" : ""));
            platform::testing::Headless host(100, 100);
            std::vector<std::string> heard;
            auto listen = [&](const char* who, bool prevents) {
                return [&heard, who, prevents](Event& e) {
                    if (static_cast<KeyboardEvent&>(e).keyCode == Keyboard::BACK) {
                        heard.push_back(who);
                        if (prevents) {
                            e.preventDefault();
                        }
                    }
                };
            };
            host.stage().addEventListener(KeyboardEvent::KEY_DOWN, listen("stage", c.stagePrevents));
            NativeApplication::instance().addEventListener(KeyboardEvent::KEY_DOWN,
                                                           listen("application", c.applicationPrevents));
            path.pressBack(host);
            EXPECT_EQ(heard, c.heard);
            EXPECT_EQ(NativeApplication::instance().exitRequested(), c.leaves);
        }
    }
    NativeApplication::instance().resetForTests();
}

}  // namespace
}  // namespace hosts
