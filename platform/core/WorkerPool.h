#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A few worker threads shared by the services whose jobs need no order among themselves
// (media loads and decodes, file reads). Nobody waits for a job: an owner that loses interest
// drops the job's result through its owner token (see PostBox and EventLoop::post), so
// cancelling or destroying the owner costs the loop nothing. The threads start with the first
// job and live as long as the process.
class WorkerPool {
  public:
    using Job = std::function<void()>;

    static WorkerPool& shared();

    void run(Job job);
    int threads() const { return _threadCount; }

  private:
    explicit WorkerPool(int threads);
    void work();

    int _threadCount;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<std::thread> _threads;
};

}  // namespace platform
