#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/TraceLog.h"

namespace platform {

WorkerPool& WorkerPool::shared() {
    // Never destroyed: jobs still running at exit must not meet a pool torn down under them.
    static WorkerPool* pool =
        new WorkerPool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 4, 2, 4));
    return *pool;
}

WorkerPool::WorkerPool(int threads) : _threadCount(threads) {}

void WorkerPool::run(Job job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        if (_threads.empty()) {
            for (int i = 0; i < _threadCount; ++i) {
                _threads.emplace_back([this] { work(); });
                _threads.back().detach();
            }
        }
    }
    _wake.notify_one();
}

void WorkerPool::work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return !_jobs.empty(); });
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            trace(std::string("error: worker job failed: ") + e.what());
        } catch (...) {
            trace("error: worker job failed");
        }
        job = nullptr;
        lock.lock();
    }
}

}  // namespace platform
