#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "hosts/common/Script.h"
#include "hosts/common/ScriptRunner.h"
#include "platform/core/PendingWork.h"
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
    for (const auto& bad : {
             Bad{"wait\n", "line 1: expected 1 numbers"},
             Bad{"tap 1 2 3\n", "unexpected words"},
             Bad{"\n\nfly 1 2\n", "line 3: unknown step"},
             Bad{"key\n", "expected a word"},
             Bad{"key a b\n", "expected one word"},
             // Numbers that would overflow the clock or make no sense.
             Bad{"wait 1e16\n", "line 1: number 1 must lie between 0 and 8.64e+07"},
             Bad{"wait -5\n", "must lie between"},
             Bad{"wait nan\n", "must lie between"},
             Bad{"wait 10ms\n", "expected 1 numbers"},
             Bad{"tap 1e9 0\n", "must lie between"},
             Bad{"drag 0 0 10 10 inf\n", "number 5 must lie between"},
             Bad{"pinch 5 5 0 100\n", "number 3 must lie between"},
             Bad{"settle 0\n", "must lie between"},
             Bad{"resize 0 100\n", "must lie between"},
             // Screenshot names stay inside the output folder.
             Bad{"wait 1\nscreenshot ../outside\n", "line 2: a screenshot name is a plain file name"},
             Bad{"screenshot a/b\n", "plain file name"},
             Bad{"screenshot /etc/x\n", "plain file name"},
             Bad{"screenshot .hidden\n", "plain file name"},
             Bad{"screenshot two words\n", "plain file name"},
             // A launch names a series the application knows and one of its modes.
             Bad{"launch 1\n", "launch takes a series id"},
             Bad{"launch 1 base extra\n", "launch takes a series id"},
             Bad{"launch 1 bogus\n", "launch takes a series id"},
             Bad{"launch p13 piege\n", "launch takes a series id"},
             Bad{"launch 10014 oral\n", "launch takes a series id"},
             Bad{"launch 007 base\n", "launch takes a series id"},
             Bad{"launch -1 base\n", "launch takes a series id"},
             Bad{"expect\n", "expected a word after the step"},
             // A screen path is ids, nothing that could be read as anything else.
             Bad{"go\n", "expected a word"},
             Bad{"go 3,1\n", "a screen path is"},
             Bad{"over ../4\n", "a screen path is"},
             Bad{"go 1 2 3 4 5 6 7 8 9\n", "a screen path is"},
             // A stored path is made of plain names, inside the storage.
             Bad{"restart now\n", "unexpected words"},
             Bad{"file present\n", "file takes present or absent"},
             Bad{"file gone u/1\n", "file takes present or absent"},
             Bad{"file absent ../u/1\n", "file takes present or absent"},
             Bad{"file absent /etc/passwd\n", "file takes present or absent"},
             Bad{"file absent u//1\n", "file takes present or absent"},
             Bad{"file absent u/1/\n", "file takes present or absent"},
             // A stalled file is a path inside the served folder, which becomes part of the fault table.
             Bad{"stall 100 ../etc/passwd\n", "stall takes a byte count and a path"},
             Bad{"stall 100 /abs.db\n", "stall takes a byte count and a path"},
             Bad{"stall 100 a\"b.db\n", "stall takes a byte count and a path"},
             Bad{"stall s1.db\n", "expected 1 numbers"},
             Bad{"await\n", "expected a word"},
         }) {
        auto r = parseScript(bad.text);
        ASSERT_FALSE(r.ok()) << bad.text;
        EXPECT_NE(r.error().message.find(bad.why), std::string::npos) << r.error().message;
    }
}

TEST(Script, RepeatPlaysItsBlockOutWithTheLinesItWasWrittenOn) {
    auto steps = parseScript(
        "wait 1\n"
        "repeat 3\n"
        "  tap 1 1\n"
        "  repeat 2\n"
        "    key back\n"
        "  end\n"
        "end\n"
        "screenshot done\n");
    ASSERT_TRUE(steps.ok()) << steps.error().describe();
    std::vector<int> lines;
    for (const ScriptStep& step : *steps) {
        lines.push_back(step.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 5, 5, 3, 5, 5, 3, 5, 5, 8}));

    struct Bad {
        const char* text;
        const char* why;
    };
    for (const auto& bad : {
             Bad{"repeat 2\nwait 1\n", "line 1: repeat without an end"},
             Bad{"wait 1\nend\n", "line 2: end without a repeat"},
             Bad{"repeat 0\nend\n", "repeat takes a whole count"},
             Bad{"repeat 1.5\nend\n", "repeat takes a whole count"},
             Bad{"repeat 1001\nend\n", "repeat takes a whole count"},
             Bad{"repeat 2 3\nend\n", "repeat takes a count and an optional until"},
             Bad{"repeat 2\nwait 1\nend now\n", "line 3: unexpected words"},
             // Nested counts multiply: a few lines must not make a script of millions of steps.
             Bad{"repeat 1000\nrepeat 1000\nwait 1\nend\nend\n", "line 5: the repeated steps would pass"},
         }) {
        auto r = parseScript(bad.text);
        ASSERT_FALSE(r.ok()) << bad.text;
        EXPECT_NE(r.error().message.find(bad.why), std::string::npos) << r.error().message;
    }
}

// "repeat N until CHECK": the check before each round ends the rounds once it holds; a check
// that never holds fails the run after the last round, with the block's line.
TEST(Script, RepeatUntilStopsWhenItsCheckHolds) {
    platform::testing::Headless host(200, 200);
    int rounds = 0;
    ScriptRunner::Hooks hooks;
    hooks.screenshot = [&](const std::string& name) {
        rounds += name == "round" ? 1 : 0;
        return true;
    };
    hooks.expect = [&](const std::string& check) {
        return check == "third" && rounds >= 3 ? platform::Status::success()
                                               : platform::Status::failure("expect", "not yet");
    };
    auto steps = parseScript(
        "repeat 2\n"
        "  repeat 10 until third\n"
        "    screenshot round\n"
        "  end\n"
        "  screenshot between\n"
        "end\n");
    ASSERT_TRUE(steps.ok()) << steps.error().describe();
    ASSERT_TRUE(ScriptRunner(host.platform(), hooks).run(*steps).ok());
    // Three rounds the first time; the check holds at once the second time.
    EXPECT_EQ(rounds, 3);

    rounds = 0;
    auto never =
        ScriptRunner(host.platform(), hooks).run(*parseScript("wait 1\nrepeat 2 until never\nwait 1\nend\n"));
    ASSERT_FALSE(never.ok());
    EXPECT_EQ(never.error().message, "line 2: not yet");
    EXPECT_FALSE(parseScript("repeat 2 while x\nend\n").ok());
    EXPECT_FALSE(parseScript("repeat 2 until\nend\n").ok());
}

TEST(Script, LaunchHandsTheChoiceToTheHost) {
    auto steps = parseScript("launch 12 base\nlaunch p4 piege\nlaunch 0 histoS\n");
    ASSERT_TRUE(steps.ok()) << steps.error().describe();
    platform::testing::Headless host(200, 200);
    std::vector<std::string> launched;
    ScriptRunner::Hooks hooks;
    hooks.launch = [&](const std::string& id, const std::string& mode) {
        launched.push_back(id + "/" + mode);
        return platform::Status::success();
    };
    ASSERT_TRUE(ScriptRunner(host.platform(), hooks).run(*steps).ok());
    EXPECT_EQ(launched, (std::vector<std::string>{"12/base", "p4/piege", "0/histoS"}));
    auto refused = ScriptRunner(host.platform(), {}).run(*steps);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("cannot launch a test"), std::string::npos);
}

TEST(Script, GoAndOverHandThePathToTheHost) {
    auto steps = parseScript("go 8\ngo 4 1.1\nover 4\n");
    ASSERT_TRUE(steps.ok()) << steps.error().describe();
    platform::testing::Headless host(200, 200);
    std::vector<std::string> moves;
    ScriptRunner::Hooks hooks;
    hooks.navigate = [&](const std::vector<std::string>& path, bool overLayer) {
        std::string move = overLayer ? "over" : "go";
        for (const auto& id : path) {
            move += " " + id;
        }
        moves.push_back(move);
        return platform::Status::success();
    };
    ASSERT_TRUE(ScriptRunner(host.platform(), hooks).run(*steps).ok());
    EXPECT_EQ(moves, (std::vector<std::string>{"go 8", "go 4 1.1", "over 4"}));
    auto refused = ScriptRunner(host.platform(), {}).run(*steps);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("cannot move between screens"), std::string::npos);
}

TEST(Script, RestartAndFileChecksGoToTheHost) {
    auto steps = parseScript("restart\nfile present u/1/stats\nfile absent u/2\n");
    ASSERT_TRUE(steps.ok()) << steps.error().describe();
    platform::testing::Headless host(200, 200);
    std::vector<std::string> done;
    std::vector<std::string> stored = {"u/1/stats"};
    ScriptRunner::Hooks hooks;
    hooks.restart = [&] {
        done.push_back("restart");
        return platform::Status::success();
    };
    hooks.stored = [&](const std::string& path) {
        return std::find(stored.begin(), stored.end(), path) != stored.end();
    };
    ASSERT_TRUE(ScriptRunner(host.platform(), hooks).run(*steps).ok());
    EXPECT_EQ(done, std::vector<std::string>{"restart"});

    // A check that does not hold fails the script on its line.
    stored = {"u/1/stats", "u/2"};
    auto failed = ScriptRunner(host.platform(), hooks).run(*steps);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().message.find("line 3: u/2 is there"), std::string::npos)
        << failed.error().message;
}

TEST(Script, SettleTakesAnOptionalLimit) {
    auto steps = parseScript("settle\nsettle 250\nresize 320 480\nfullscreen on\nserve build/content\n");
    ASSERT_TRUE(steps.ok()) << steps.error().describe();
    EXPECT_EQ((*steps)[0].numbers, (std::vector<double>{static_cast<double>(kDefaultSettleMs)}));
    EXPECT_EQ((*steps)[1].numbers, (std::vector<double>{250}));
    EXPECT_EQ((*steps)[4].text, "build/content");
}

// An await step runs the clock on until the check holds: here a timer due in 500 ms of virtual
// time, with work of another thread posted back meanwhile.
TEST(Script, AwaitRunsTheClockUntilTheCheckHolds) {
    platform::testing::Headless host(200, 200);
    bool due = false;
    bool posted = false;
    host.platform().loop().callLater(500, [&] { due = true; });
    auto held = platform::PendingWork::begin("http");
    std::thread worker([&] {
        host.platform().loop().post([&] {
            posted = true;
            held.reset();
        });
    });
    std::vector<std::string> checks;
    ScriptRunner::Hooks hooks;
    hooks.expect = [&](const std::string& check) {
        checks.push_back(check);
        return due && posted ? platform::Status::success() : platform::Status::failure("expect", "not yet");
    };
    auto status = ScriptRunner(host.platform(), hooks).run(*parseScript("await timer fired\n"));
    worker.join();
    ASSERT_TRUE(status.ok()) << status.error().describe();
    EXPECT_GE(host.now(), 500);
    EXPECT_LT(host.now(), 1000);
    EXPECT_EQ(checks.back(), "timer fired");
    EXPECT_FALSE(ScriptRunner(host.platform(), {}).run(*parseScript("await x\n")).ok());
}

TEST(Script, SettleFailureNamesTheLineAndWhatIsPending) {
    platform::testing::Headless host(200, 200);
    ScriptRunner runner(host.platform(), {});
    auto held = platform::PendingWork::begin("sqlite");
    auto status = runner.run(*parseScript("wait 10\nsettle 20\n"));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "line 2: still pending after 20 ms: sqlite 1");
    held.reset();
    EXPECT_TRUE(runner.run(*parseScript("settle 20\n")).ok());
}

TEST(Script, ResizeAndFullScreenChangeTheStage) {
    platform::testing::Headless host(200, 300);
    host.stage().setScreenSize(200, 300, 20);
    ScriptRunner runner(host.platform(), {});
    int resizes = 0;
    host.stage().addEventListener(platform::Event::RESIZE, [&](platform::Event&) { ++resizes; });
    ASSERT_TRUE(runner.run(*parseScript("resize 400 600\n")).ok());
    EXPECT_EQ(host.stage().stageWidth(), 400);
    EXPECT_EQ(host.stage().stageHeight(), 580);
    ASSERT_TRUE(runner.run(*parseScript("fullscreen on\n")).ok());
    EXPECT_EQ(host.stage().stageHeight(), 600);
    ASSERT_TRUE(runner.run(*parseScript("fullscreen off\n")).ok());
    EXPECT_EQ(host.stage().stageHeight(), 580);
    EXPECT_EQ(resizes, 3);
    EXPECT_FALSE(runner.run(*parseScript("fullscreen maybe\n")).ok());
    EXPECT_FALSE(runner.run(*parseScript("serve somewhere\n")).ok());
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
