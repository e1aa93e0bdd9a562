#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/StageOrientation.h"
#include "platform/input/TransformGestureEvent.h"
#include "platform/runtime/Platform.h"

namespace platform::testing {

// A platform on the virtual clock with a stage of a chosen size, and input sent at stage
// coordinates exactly as the hosts send it. Making one also puts the application
// (NativeApplication) back to a fresh start.
class Headless {
  public:
    explicit Headless(int width = 750, int height = 1334, double frameRate = 30);

    Platform& platform() { return *_platform; }
    EventLoop& loop() { return _platform->loop(); }
    Stage& stage() { return _platform->stage(); }
    StagePtr stagePtr() { return _platform->stagePtr(); }

    void advance(int64_t ms) { loop().advance(ms); }
    // Runs whole frame ticks at the current frame rate.
    void advanceFrames(int frames);
    int64_t now() { return loop().nowMs(); }
    // Waits (in real time, up to timeoutMs) for the asynchronous work under way to land; the
    // failure names what is still pending. The virtual clock does not move.
    Status settle(int64_t timeoutMs = kSettleMs);
    static constexpr int64_t kSettleMs = 10000;

    void press(double x, double y);
    void move(double x, double y);
    void release(double x, double y);
    // Press and release at one point.
    void tap(double x, double y);
    // Press, moves in `steps` equal steps spread over `ms`, release.
    void drag(double fromX, double fromY, double toX, double toY, int64_t ms, int steps = 10);
    void wheel(double x, double y, int delta);
    void pinch(GesturePhase phase, double scaleStep, double x, double y);
    // A device key, delivered as the hosts deliver it (DeviceKeys): the stage, then the
    // application unless prevented. Returns false when the key's default action was prevented.
    bool key(uint32_t keyCode, uint32_t charCode = 0);
    // A device rotation, which listeners may veto; returns whether the stage turned.
    bool rotate(StageOrientation orientation);

  private:
    std::unique_ptr<Platform> _platform;
};

}  // namespace platform::testing
