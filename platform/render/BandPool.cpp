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

void BandPool::drain() {
    for (int i = _next.fetch_add(1); i < _count; i = _next.fetch_add(1)) {
        (*_task)(i);
    }
}

void BandPool::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _task = &task;
        _count = count;
        _next = 0;
        _busy = static_cast<int>(_workers.size());
        ++_round;
    }
    _start.notify_all();
    drain();
    std::unique_lock<std::mutex> lock(_mutex);
    _finished.wait(lock, [this] { return _busy == 0; });
    _task = nullptr;
}

void BandPool::work() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _start.wait(lock, [&] { return _stopping || _round != seen; });
            if (_stopping) {
                return;
            }
            seen = _round;
        }
        drain();
        std::lock_guard<std::mutex> lock(_mutex);
        if (--_busy == 0) {
            _finished.notify_one();
        }
    }
}

}  // namespace platform
