#pragma once

#include <cstdint>

#include "platform/core/EventLoop.h"
#include "platform/events/EventDispatcher.h"

namespace platform {

// A repeating timer on the main loop: "timer" on every tick, and "timerComplete" after the
// last of repeatCount ticks (0 repeats for ever). At the last repeat it stops itself first,
// then sends the tick, then the completion. Stopping keeps the count; starting again waits a
// full period before the next tick.
class Timer : public EventDispatcher {
  public:
    explicit Timer(double delayMs, int repeatCount = 0);
    Timer(EventLoop& loop, double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    // Stops and zeroes the count.
    void reset();

    bool running() const { return _running; }
    int currentCount() const { return _count; }
    double delay() const { return _delayMs; }
    // Takes effect from the next period.
    void setDelay(double delayMs);
    int repeatCount() const { return _repeat; }
    void setRepeatCount(int count) { _repeat = count; }

  private:
    void schedule();
    void fire();

    EventLoop& _loop;
    double _delayMs;
    int _repeat;
    int _count = 0;
    bool _running = false;
    CallHandle _pending = 0;
};

}  // namespace platform
