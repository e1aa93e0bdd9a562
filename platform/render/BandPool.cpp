#include "platform/render/BandPool.h"

namespace platform {

BandPool::BandPool(int threads) {
    for (int i = 1; i < threads; ++i) {
        _workers.emplace_back([this] { work(); });
    }
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _start.notify_all();
    for (std::thread& worker : _workers) {
        worker.join();
    }
}

void BandPool::drain(std::unique_lock<std::mutex>& lock) {
    while (_next < _count) {
        int band = _next++;
        const std::function<void(int)>& task = *_task;
        lock.unlock();
        task(band);
        lock.lock();
        if (++_done == _count) {
            _finished.notify_all();
        }
    }
}

void BandPool::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) {
        return;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _task = &task;
    _count = count;
    _next = 0;
    _done = 0;
    ++_round;
    if (!_workers.empty()) {
        _start.notify_all();
    }
    drain(lock);
    _finished.wait(lock, [this] { return _done == _count; });
    // A worker that wakes late finds nothing left to take.
    _task = nullptr;
    _count = 0;
    _next = 0;
}

void BandPool::work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _start.wait(lock, [&] { return _stopping || _round != seen; });
        if (_stopping) {
            return;
        }
        seen = _round;
        drain(lock);
    }
}

}  // namespace platform
