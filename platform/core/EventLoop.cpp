/*
 * Runs callbacks one at a time from three sources: work posted to the shared box, deferred calls
 * sorted by due time, and the frame tick. run() follows the clock, while advanceMicros() moves a
 * virtual clock to each due time in turn; both go through runCall(), which drops calls of dead
 * owners and contains exceptions. Deferred calls sit in two maps, _calls by due time and _keys by
 * handle, which must change together.
 */
#include "platform/core/EventLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/PendingWork.h"
#include "platform/core/TraceLog.h"

namespace platform {
namespace {

EventLoop* gMainLoop = nullptr;

}  // namespace

EventLoop& mainLoop() {
    return *gMainLoop;
}
bool hasMainLoop() {
    return gMainLoop != nullptr;
}
void setMainLoop(EventLoop* loop) {
    gMainLoop = loop;
}

EventLoop::EventLoop(std::unique_ptr<Clock> clock) : _clock(std::move(clock)) {
    _lastFrameAt = _clock->nowMicros();
    _nextFrameAt = _lastFrameAt + _frameInterval;
}

EventLoop::~EventLoop() {
    // Workers may still hold the box, so it is closed, not merely released.
    _box->close();
    if (gMainLoop == this) {
        gMainLoop = nullptr;
    }
}

bool EventLoop::hasOwner(const std::weak_ptr<void>& owner) {
    // expired() is also true for an empty pointer, so it cannot tell "no owner" from "dead owner".
    // Only an empty one ranks equal to another empty one in owner order.
    std::weak_ptr<void> empty;
    return owner.owner_before(empty) || empty.owner_before(owner);
}

CallHandle EventLoop::callLater(int64_t delayMs, Callback fn, std::weak_ptr<void> owner) {
    return callLaterMicros(std::max<int64_t>(0, delayMs) * 1000, std::move(fn), std::move(owner));
}

CallHandle EventLoop::callLaterMicros(int64_t delayMicros, Callback fn, std::weak_ptr<void> owner) {
    // The sequence number breaks ties between equal due times and doubles as the handle.
    Key key{_clock->nowMicros() + std::max<int64_t>(0, delayMicros), _nextSeq++};
    bool owned = hasOwner(owner);
    _calls.emplace(key, Call{std::move(fn), std::move(owner), owned});
    _keys.emplace(key.seq, key);
    return key.seq;
}

void EventLoop::cancel(CallHandle handle) {
    auto it = _keys.find(handle);
    if (it == _keys.end()) {
        return;
    }
    _calls.erase(it->second);
    _keys.erase(it);
}

bool EventLoop::isPending(CallHandle handle) const {
    return _keys.count(handle) != 0;
}

void EventLoop::post(Callback fn, std::weak_ptr<void> owner) {
    _box->post(std::move(fn), std::move(owner));
}

void EventLoop::setWakeHook(std::function<void()> hook) {
    _box->setWakeHook(std::move(hook));
}

void EventLoop::setFrameRate(double fps) {
    if (!(fps > 0.0) || !std::isfinite(fps)) {
        return;
    }
    fps = std::clamp(fps, 0.01, 1000.0);
    _fps = fps;
    // 24 fps gives 41667 microseconds; the clamp keeps the interval between 1000 and 100000000.
    _frameInterval = std::max<int64_t>(1, std::llround(1e6 / fps));
    // Counted from the last tick, not from now, so setting the rate repeatedly cannot keep putting
    // the next frame off.
    _nextFrameAt = std::max(_lastFrameAt + _frameInterval, _clock->nowMicros());
}

void EventLoop::runCall(Call& call) {
    if (call.hasOwner && call.owner.expired()) {
        return;
    }
    try {
        call.fn();
    } catch (const std::exception& e) {
        trace(std::string("error: uncaught exception in a loop callback: ") + e.what());
    } catch (...) {
        trace("error: uncaught exception in a loop callback");
    }
}

void EventLoop::drainPosted() {
    std::deque<Call> batch = _box->takeAll();
    for (auto& call : batch) {
        runCall(call);
    }
}

bool EventLoop::waitForPosted(int64_t timeoutMs) {
    if (_box->empty() && !_box->waitFor(std::max<int64_t>(0, timeoutMs) * 1000)) {
        return false;
    }
    drainPosted();
    return true;
}

Status EventLoop::settle(int64_t timeoutMs) {
    // Measured in real time, since a virtual clock stands still here.
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64_t>(0, timeoutMs));
    for (;;) {
        runDue();
        if (PendingWork::count() == 0 && _box->empty()) {
            return Status::success();
        }
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return Status::failure("pending", "still pending after " + std::to_string(timeoutMs) +
                                                  " ms: " + PendingWork::describe());
        }
        // Waits 10 ms at most, to look at the pending count again even if nothing is posted.
        _box->waitFor(std::min<int64_t>(left.count(), 10000));
    }
}

bool EventLoop::runOneDueCall(int64_t now) {
    if (_calls.empty() || _calls.begin()->first.due > now) {
        return false;
    }
    // Leaves both maps before it runs, so the callback can schedule or cancel freely, and
    // isPending() is already false for its own handle.
    auto node = _calls.extract(_calls.begin());
    _keys.erase(node.key().seq);
    runCall(node.mapped());
    return true;
}

void EventLoop::runFrame() {
    _lastFrameAt = _nextFrameAt;
    _nextFrameAt = _lastFrameAt + _frameInterval;
    int64_t now = _clock->nowMicros();
    // With an interval of 33333, a frame due at 33333 but run at 200000 puts the next at 233333,
    // not 66666.
    if (_nextFrameAt <= now) {
        // The loop fell behind (a long stall): skip the missed frames instead of bursting.
        _nextFrameAt = now + _frameInterval;
    }
    ++_frames;
    if (_frameHandler) {
        // A copy, so the handler may replace itself through setFrameHandler() while it runs.
        Call call{_frameHandler, {}, false};
        runCall(call);
    }
}

void EventLoop::runDue() {
    drainPosted();
    int64_t now = _clock->nowMicros();
    // Calls scheduled while running (for "now") wait for the next turn, so a zero-delay
    // call that re-schedules itself cannot starve the loop.
    uint64_t limit = _nextSeq;
    // A new call is never due before now, and on a tie its higher number sorts it last, so
    // stopping at one leaves no older due call behind.
    while (!_calls.empty() && _calls.begin()->first.due <= now && _calls.begin()->first.seq < limit) {
        runOneDueCall(now);
    }
    if (_nextFrameAt <= _clock->nowMicros()) {
        runFrame();
    }
}

int64_t EventLoop::nextDueMicros() const {
    int64_t next = _nextFrameAt;
    if (!_calls.empty()) {
        next = std::min(next, _calls.begin()->first.due);
    }
    return next;
}

int64_t EventLoop::microsUntilNext() const {
    if (!_box->empty()) {
        return 0;
    }
    return std::max<int64_t>(0, nextDueMicros() - _clock->nowMicros());
}

void EventLoop::run() {
    _quit = false;
    while (!_quit) {
        runDue();
        if (_quit) {
            break;
        }
        int64_t wait = microsUntilNext();
        if (wait > 0 && !_quit) {
            _box->waitFor(wait);
        }
    }
}

void EventLoop::quit() {
    _quit = true;
    _box->wake();
}

void EventLoop::setVirtualNow(int64_t micros) {
    if (auto* v = dynamic_cast<VirtualClock*>(_clock.get())) {
        v->setNowMicros(micros);
    }
}

void EventLoop::advance(int64_t ms) {
    advanceMicros(ms * 1000);
}

void EventLoop::advanceMicros(int64_t micros) {
    int64_t target = _clock->nowMicros() + std::max<int64_t>(0, micros);
    drainPosted();
    for (;;) {
        int64_t next = nextDueMicros();
        if (next > target) {
            break;
        }
        setVirtualNow(next);
        drainPosted();
        // One call per pass, so whatever it schedules for this same moment still runs before the
        // frame. With a call due at 10000 and a frame at 33333, advancing from 0 by 40000 stops
        // the clock at 10000, 33333 and 40000.
        if (!runOneDueCall(next) && _nextFrameAt <= next) {
            runFrame();
        }
    }
    setVirtualNow(target);
    drainPosted();
}

}  // namespace platform
