#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A fixed set of worker threads that share out the bands of one frame with the calling thread.
// run() hands out band numbers one by one until all are taken, so a slow band does not hold
// the others up, and returns as soon as every band is done: the caller takes bands too and
// never waits for a worker that has not started (on a busy machine it may draw them all).
// One caller at a time.
class BandPool {
  public:
    // `threads` counts the calling thread: 1 runs everything on the caller.
    explicit BandPool(int threads);
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;
    ~BandPool();

    int threads() const { return static_cast<int>(_workers.size()) + 1; }
    void run(int count, const std::function<void(int)>& task);

  private:
    void work();
    // Runs bands of the current round until none is left; called with the lock held.
    void drain(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _start;
    std::condition_variable _finished;
    const std::function<void(int)>* _task = nullptr;
    int _count = 0;
    int _next = 0;
    int _done = 0;
    uint64_t _round = 0;
    bool _stopping = false;
};

}  // namespace platform
