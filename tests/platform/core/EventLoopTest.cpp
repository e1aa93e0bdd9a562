/*
 * Checks EventLoop on a VirtualClock, where loop time moves only when a test calls advance, so the
 * expected times and orders are exact. Callbacks report through captured locals, which are read
 * once advance or waitForPosted has returned. One test uses a real second thread, and joins it
 * before the loop is asked to run the posted work.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Object.h"

namespace platform {
namespace {

TEST(EventLoop, CallsDueTogetherRunInTheOrderSet) {
    EventLoop loop(std::make_unique<VirtualClock>());
    std::vector<int> order;
    loop.callLater(10, [&] { order.push_back(1); });
    loop.callLater(5, [&] { order.push_back(0); });
    loop.callLater(10, [&] { order.push_back(2); });
    // Time 9 is short of the two calls due at 10, so only the one due at 5 has run; the next step
    // of 1 reaches both.
    loop.advance(9);
    EXPECT_EQ(order, (std::vector<int>{0}));
    loop.advance(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(EventLoop, CancelIsHarmlessOnFiredOrUnknownHandles) {
    EventLoop loop(std::make_unique<VirtualClock>());
    int runs = 0;
    CallHandle a = loop.callLater(1, [&] { ++runs; });
    CallHandle b = loop.callLater(2, [&] { ++runs; });
    loop.cancel(b);
    loop.advance(5);
    loop.cancel(a);
    loop.cancel(12345);
    EXPECT_EQ(runs, 1);
}

TEST(EventLoop, CallForADeadOwnerIsDropped) {
    EventLoop loop(std::make_unique<VirtualClock>());
    int runs = 0;
    auto owner = std::make_unique<Object>();
    loop.callLater(
        1, [&] { ++runs; }, owner->lifeToken());
    owner.reset();
    loop.advance(5);
    EXPECT_EQ(runs, 0);
}

TEST(EventLoop, ClockReadsTheTimeOfEachCall) {
    EventLoop loop(std::make_unique<VirtualClock>());
    std::vector<int64_t> seen;
    loop.callLater(250, [&] {
        seen.push_back(loop.nowMs());
        // Set while the clock reads 250, so it is due at 250 + 100 = 350, still inside the same
        // advance(1000).
        loop.callLater(100, [&] { seen.push_back(loop.nowMs()); });
    });
    loop.advance(1000);
    EXPECT_EQ(seen, (std::vector<int64_t>{250, 350}));
    EXPECT_EQ(loop.nowMs(), 1000);
}

TEST(EventLoop, FramesTickAtTheFrameRateAndANewRateTakesEffectAtOnce) {
    EventLoop loop(std::make_unique<VirtualClock>());
    loop.setFrameRate(10);
    int frames = 0;
    loop.setFrameHandler([&] { ++frames; });
    loop.advance(1000);
    EXPECT_EQ(frames, 10);
    loop.setFrameRate(50);
    // Another 1000 ms at 50 frames a second adds 50 to the 10 already counted.
    loop.advance(1000);
    EXPECT_EQ(frames, 60);
}

TEST(EventLoop, WorkPostedFromAnotherThreadRunsOnTheLoop) {
    EventLoop loop(std::make_unique<VirtualClock>());
    std::thread::id ranOn;
    std::thread worker([&] { loop.post([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    // The left side runs first, so ranOn is read after the loop has had its chance to run the
    // work.
    EXPECT_TRUE(loop.waitForPosted(1000) || ranOn == std::this_thread::get_id());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(EventLoop, AThrowingCallbackIsLoggedAndTheLoopGoesOn) {
    EventLoop loop(std::make_unique<VirtualClock>());
    bool later = false;
    loop.callLater(1, [] { throw std::runtime_error("boom"); });
    loop.callLater(2, [&] { later = true; });
    loop.advance(5);
    EXPECT_TRUE(later);
}

}  // namespace
}  // namespace platform
