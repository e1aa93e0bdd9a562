#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// The thread-safe queue through which worker threads hand work back to an event loop. Workers
// hold it by shared pointer, so a worker that finishes after its loop is gone posts into a
// closed box: its work is dropped there instead of reaching a destroyed loop.
class PostBox {
  public:
    struct Item {
        std::function<void()> fn;
        std::weak_ptr<void> owner;
        bool hasOwner = false;
    };

    // Queues fn, unless the box is closed. With an owner token, the loop drops the work if
    // the owner has died by the time it would run.
    void post(std::function<void()> fn, std::weak_ptr<void> owner = {});
    // Called (from any thread) whenever work is queued, so a host can wake its wait.
    void setWakeHook(std::function<void()> hook);

    // Loop side.
    std::deque<Item> takeAll();
    bool empty() const;
    // Waits up to micros until work is queued or wake() is called; true if either happened.
    bool waitFor(int64_t micros);
    void wake();
    // The loop is going away: queued work is dropped now and later posts are refused.
    void close();

  private:
    mutable std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<Item> _items;
    std::function<void()> _wakeHook;
    bool _woken = false;
    bool _closed = false;
};

}  // namespace platform
