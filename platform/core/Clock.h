#pragma once

#include <cstdint>

namespace platform {

// Time as the application sees it. The desktop host uses the real clock; tests and scripted
// runs use the virtual one, which moves only when the event loop is told to advance.
class Clock {
  public:
    virtual ~Clock() = default;

    // Monotonic time since the clock started, in microseconds.
    virtual int64_t nowMicros() const = 0;
    // Wall-clock time in milliseconds since 1970-01-01 UTC.
    virtual int64_t epochMs() const = 0;
    virtual bool isVirtual() const = 0;

    int64_t nowMs() const { return nowMicros() / 1000; }
};

class RealClock : public Clock {
  public:
    RealClock();
    int64_t nowMicros() const override;
    int64_t epochMs() const override;
    bool isVirtual() const override { return false; }

  private:
    int64_t _start;
};

class VirtualClock : public Clock {
  public:
    // 2026-01-05 09:00:00 UTC: a fixed, ordinary weekday morning for deterministic runs.
    static constexpr int64_t kDefaultEpochMs = 1767603600000;

    explicit VirtualClock(int64_t epochAtStartMs = kDefaultEpochMs) : _epochStart(epochAtStartMs) {}

    int64_t nowMicros() const override { return _now; }
    int64_t epochMs() const override { return _epochStart + _now / 1000; }
    bool isVirtual() const override { return true; }

    // Moves the clock; time never runs backwards.
    void setNowMicros(int64_t micros) {
        if (micros > _now) {
            _now = micros;
        }
    }
    void setEpochAtStart(int64_t epochMs) { _epochStart = epochMs; }

  private:
    int64_t _now = 0;
    int64_t _epochStart;
};

}  // namespace platform
