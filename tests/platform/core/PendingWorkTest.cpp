/*
 * Exercises the tickets that tell settle about work still under way outside the loop. A ticket
 * counts from begin until it is released, and settle succeeds once none is left or fails when its
 * wait runs out. The count is reached through static calls and so is shared between tests, which
 * drop their tickets before they end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/EventLoop.h"
#include "platform/core/PendingWork.h"
#include "platform/core/WorkerPool.h"

namespace platform {
namespace {

// A job on the pool that posts its completion back after a real delay, holding its ticket
// until the completion has run.
void postLater(EventLoop& loop, int delayMs, std::function<void()> done, const char* kind = "loader") {
    auto ticket = PendingWork::begin(kind);
    auto box = loop.postBox();
    WorkerPool::shared().run([box, delayMs, done = std::move(done), ticket]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // Both captures are moved, which needs the mutable lambda, so that the pool's closure does
        // not keep the ticket alive after the post.
        box->post([done = std::move(done), ticket = std::move(ticket)] { done(); });
    });
}

TEST(PendingWork, SettleWaitsForChainedWorkWithoutMovingTheClock) {
    EventLoop loop(std::make_unique<VirtualClock>());
    std::vector<int> landed;
    // The first completion starts more work, which settle must wait for too.
    postLater(loop, 30, [&] {
        landed.push_back(1);
        postLater(
            loop, 20, [&] { landed.push_back(2); }, "sqlite");
    });
    // Already due at time 0, so it runs without an advance and lands before the 30 ms job.
    loop.callLater(0, [&] { landed.push_back(0); });
    ASSERT_TRUE(loop.settle(5000).ok());
    EXPECT_EQ(landed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(loop.nowMs(), 0);
    EXPECT_EQ(PendingWork::count(), 0);
}

TEST(PendingWork, SettleFailsNamingWhatIsStillPending) {
    EventLoop loop(std::make_unique<VirtualClock>());
    auto stuck = PendingWork::begin("http");
    auto other = PendingWork::begin("http");
    auto file = PendingWork::begin("file");
    auto status = loop.settle(30);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().code, "pending");
    // The message puts file ahead of http although http began first, and sums the two tickets of
    // one kind.
    EXPECT_NE(status.error().message.find("after 30 ms: file 1, http 2"), std::string::npos)
        << status.error().message;
    stuck.reset();
    other.reset();
    file.reset();
    EXPECT_TRUE(loop.settle(30).ok());
}

TEST(PendingWork, WorkPostedAfterTheLoopIsGoneIsDroppedAndReleased) {
    auto loop = std::make_unique<EventLoop>(std::make_unique<VirtualClock>());
    std::shared_ptr<PostBox> box = loop->postBox();
    bool ran = false;
    box->post([&ran, ticket = PendingWork::begin("loader")] { ran = true; });
    loop.reset();
    auto held = std::make_shared<int>(0);
    box->post([&ran, held] { ran = true; });
    EXPECT_FALSE(ran);
    // A count of 1 means that the dropped closure, with its copy of held, was destroyed and not
    // stored.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(PendingWork::count(), 0);
}

}  // namespace
}  // namespace platform
