/*
 * Takes elapsed time from the steady clock, counted from construction, and wall time from the
 * system clock, so a change of system time cannot stretch or shorten running delays.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace platform {
namespace {

int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RealClock::RealClock() : _start(steadyMicros()) {}

int64_t RealClock::nowMicros() const {
    return steadyMicros() - _start;
}

int64_t RealClock::epochMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
