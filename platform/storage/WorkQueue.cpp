#include "platform/storage/WorkQueue.h"

#include <exception>

#include "platform/core/TraceLog.h"

namespace platform {

WorkQueue::WorkQueue(std::string name) : _name(std::move(name)) {}

WorkQueue::~WorkQueue() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void WorkQueue::push(Job job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        if (!_thread.joinable()) {
            _thread = std::thread([this] { run(); });
        }
    }
    _wake.notify_one();
}

void WorkQueue::waitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

bool WorkQueue::onWorkerThread() const {
    return std::this_thread::get_id() == _thread.get_id();
}

void WorkQueue::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) {
            break;
        }
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            trace("error: " + _name + " job failed: " + e.what());
        } catch (...) {
            trace("error: " + _name + " job failed");
        }
        job = nullptr;
        lock.lock();
        _busy = false;
        if (_jobs.empty()) {
            _idle.notify_all();
        }
    }
}

}  // namespace platform
