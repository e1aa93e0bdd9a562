#include "platform/events/Timer.h"

#include <algorithm>
#include <cmath>

#include "platform/events/TimerEvent.h"

namespace platform {

Timer::Timer(double delayMs, int repeatCount) : Timer(mainLoop(), delayMs, repeatCount) {}

Timer::Timer(EventLoop& loop, double delayMs, int repeatCount)
    : _loop(loop), _delayMs(std::max(0.0, delayMs)), _repeat(std::max(0, repeatCount)) {}

Timer::~Timer() {
    _loop.cancel(_pending);
}

void Timer::start() {
    if (_running) {
        return;
    }
    if (_repeat > 0 && _count >= _repeat) {
        return;
    }
    _running = true;
    schedule();
}

void Timer::stop() {
    _running = false;
    _loop.cancel(_pending);
    _pending = 0;
}

void Timer::reset() {
    stop();
    _count = 0;
}

void Timer::setDelay(double delayMs) {
    _delayMs = std::max(0.0, delayMs);
}

void Timer::schedule() {
    // At least a millisecond, so a zero-delay timer cannot hold the loop in one instant.
    int64_t micros = std::max<int64_t>(1000, std::llround(_delayMs * 1000.0));
    _pending = _loop.callLaterMicros(
        micros, [this] { fire(); }, lifeToken());
}

void Timer::fire() {
    _pending = 0;
    if (!_running) {
        return;
    }
    auto keep = pin();
    ++_count;
    bool last = _repeat > 0 && _count >= _repeat;
    if (last) {
        _running = false;
    } else {
        schedule();
    }
    TimerEvent tick(TimerEvent::TIMER);
    dispatchEvent(tick);
    if (last) {
        TimerEvent done(TimerEvent::TIMER_COMPLETE);
        dispatchEvent(done);
    }
}

}  // namespace platform
