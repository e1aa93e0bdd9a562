#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/PostBox.h"
#include "platform/core/Result.h"

namespace platform {

using CallHandle = uint64_t;

// The one loop that runs all application code: deferred calls, timers, frame ticks and the
// completions that worker threads post back. Only post() may be called from another thread.
class EventLoop {
  public:
    using Callback = std::function<void()>;

    explicit EventLoop(std::unique_ptr<Clock> clock);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    Clock& clock() { return *_clock; }
    bool isVirtual() const { return _clock->isVirtual(); }
    int64_t nowMs() const { return _clock->nowMs(); }
    int64_t nowMicros() const { return _clock->nowMicros(); }

    // Runs fn once, delayMs from now. Calls due at the same moment run in the order set.
    // With an owner token, the call is dropped if the owner has died by then.
    CallHandle callLater(int64_t delayMs, Callback fn, std::weak_ptr<void> owner = {});
    CallHandle callLaterMicros(int64_t delayMicros, Callback fn, std::weak_ptr<void> owner = {});
    // Cancelling a call that already ran, or an unknown handle, is harmless.
    void cancel(CallHandle handle);
    bool isPending(CallHandle handle) const;

    // Thread-safe: queues fn to run on the loop as soon as possible, in posting order.
    void post(Callback fn, std::weak_ptr<void> owner = {});
    // The queue behind post(), for workers that may finish after the loop is gone: posting
    // into it then drops the work instead of touching a destroyed loop.
    const std::shared_ptr<PostBox>& postBox() const { return _box; }
    // Called (from any thread) whenever post() queues work, so a host can wake its wait.
    void setWakeHook(std::function<void()> hook);

    // Frame ticks. The handler runs once per frame at the frame rate; a new rate takes effect
    // from the next tick.
    void setFrameRate(double fps);
    double frameRate() const { return _fps; }
    void setFrameHandler(Callback handler) { _frameHandler = std::move(handler); }
    int64_t frameCount() const { return _frames; }

    // Runs everything due now: posted work, deferred calls, then a frame tick if due.
    void runDue();
    // Microseconds until the next call or frame is due (0 if already due), or -1 if none.
    int64_t microsUntilNext() const;

    // Real clock: runs until quit(), sleeping between due times.
    void run();
    void quit();
    bool quitRequested() const { return _quit; }

    // Virtual clock: moves time forward by ms, running every call and frame in time order.
    void advance(int64_t ms);
    void advanceMicros(int64_t micros);
    // Runs the work posted by other threads so far.
    void drainPosted();
    // Waits (in real time, up to timeoutMs) until some posted work arrives, then runs it.
    // Returns false on time-out.
    bool waitForPosted(int64_t timeoutMs);
    // Lets the asynchronous work under way land (see PendingWork): runs what the workers post
    // back and the calls due now, without moving the clock, until nothing is pending. Waits in
    // real time, up to timeoutMs; the failure ("pending") names what is still under way.
    Status settle(int64_t timeoutMs);

  private:
    using Call = PostBox::Item;
    struct Key {
        int64_t due;
        uint64_t seq;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };

    static bool hasOwner(const std::weak_ptr<void>& owner);
    void runCall(Call& call);
    bool runOneDueCall(int64_t now);
    void runFrame();
    int64_t nextDueMicros() const;
    void setVirtualNow(int64_t micros);

    std::unique_ptr<Clock> _clock;
    std::map<Key, Call> _calls;
    std::map<uint64_t, Key> _keys;
    uint64_t _nextSeq = 1;

    std::shared_ptr<PostBox> _box = std::make_shared<PostBox>();

    double _fps = 30.0;
    int64_t _frameInterval = 33333;
    int64_t _lastFrameAt = 0;
    int64_t _nextFrameAt = 33333;
    int64_t _frames = 0;
    Callback _frameHandler;
    std::atomic<bool> _quit = false;
};

// The process's main loop: the one the Platform object created, for services that need
// to post completions or schedule work.
EventLoop& mainLoop();
bool hasMainLoop();
void setMainLoop(EventLoop* loop);

}  // namespace platform
