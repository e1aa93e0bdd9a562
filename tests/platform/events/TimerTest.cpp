/*
 * Runs timers on the headless host's virtual clock, where advancing by a number of milliseconds
 * fires whatever falls due in that span. The tests fix when ticks come, how the count and the
 * running state change around them, and that a timer may be destroyed between ticks or inside one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/Timer.h"
#include "platform/events/TimerEvent.h"
#include "platform/testing/Headless.h"

namespace platform {
namespace {

using testing::Headless;

TEST(Timer, StoppedAndStartedAgainWaitsAFullPeriodAndKeepsItsCount) {
    Headless host;
    Timer timer(1000);
    std::vector<int64_t> ticks;
    timer.addEventListener(TimerEvent::TIMER, [&](Event&) { ticks.push_back(host.now()); });
    timer.start();
    // Eight full periods fit into 8500 ms. The 500 ms already spent on the ninth are lost at stop.
    host.advance(8500);
    timer.stop();
    EXPECT_EQ(timer.currentCount(), 8);
    host.advance(10000);
    timer.start();
    timer.start();  // already running: changes nothing
    host.advance(1000);
    EXPECT_EQ(timer.currentCount(), 9);
    // The restart happens at 8500 + 10000 = 18500, and a full period later it is 19500. Keeping
    // the old remainder would have given 19000.
    EXPECT_EQ(ticks.back(), 19500);
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
    EXPECT_FALSE(timer.running());
}

TEST(Timer, AtTheLastRepeatItStopsThenTicksThenCompletes) {
    Headless host;
    Timer timer(100, 3);
    std::vector<std::string> log;
    timer.addEventListener(TimerEvent::TIMER, [&](Event&) {
        // Reads running() inside the tick: at the third of three repeats it is already false, so
        // the timer stops before it reports.
        log.push_back("tick" + std::to_string(timer.currentCount()) + (timer.running() ? "" : " stopped"));
    });
    timer.addEventListener(TimerEvent::TIMER_COMPLETE, [&](Event&) { log.push_back("complete"); });
    timer.start();
    host.advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"tick1", "tick2", "tick3 stopped", "complete"}));
}

TEST(Timer, ATimerDestroyedWhileRunningNeverFires) {
    Headless host;
    int ticks = 0;
    {
        auto timer = std::make_unique<Timer>(100);
        timer->addEventListener(TimerEvent::TIMER, [&](Event&) { ++ticks; });
        timer->start();
        // One tick at 100 ms; the next would be due at 200, after the timer is gone.
        host.advance(150);
    }
    host.advance(1000);
    EXPECT_EQ(ticks, 1);
}

TEST(Timer, AListenerMayDestroyItsOwnTimer) {
    Headless host;
    auto timer = std::make_shared<Timer>(100);
    int ticks = 0;
    timer->addEventListener(TimerEvent::TIMER, [&](Event&) {
        ++ticks;
        // This is the shared pointer's reset, not the timer's: it drops the test's reference while
        // the timer is still dispatching.
        timer.reset();
    });
    timer->start();
    host.advance(1000);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace platform
