#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// One worker thread that runs jobs in the order they were pushed. Services use it to keep
// blocking work (disk writes, SQLite queries) off the event loop; jobs post their results back
// with EventLoop::post. The thread starts with the first job. Destruction runs the jobs still
// queued, then joins, so a job never outlives the queue that ran it.
class WorkQueue {
  public:
    using Job = std::function<void()>;

    explicit WorkQueue(std::string name = "worker");
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    void push(Job job);
    // Blocks until every job pushed so far has run.
    void waitIdle();
    // True when called from this queue's own thread.
    bool onWorkerThread() const;

  private:
    void run();

    std::string _name;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace platform
