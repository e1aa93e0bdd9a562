#include "platform/testing/Headless.h"

#include <cmath>

#include "platform/device/DeviceKeys.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/PointerInput.h"

namespace platform::testing {

Headless::Headless(int width, int height, double frameRate) {
    PlatformOptions options;
    options.virtualClock = true;
    options.stageWidth = width;
    options.stageHeight = height;
    options.frameRate = frameRate;
    _platform = std::make_unique<Platform>(options);
    stage().setScreenSize(width, height, 0);
    NativeApplication::instance().resetForTests();
}

Status Headless::settle(int64_t timeoutMs) {
    return loop().settle(timeoutMs);
}

void Headless::advanceFrames(int frames) {
    int64_t target = loop().frameCount() + frames;
    while (loop().frameCount() < target) {
        int64_t wait = loop().microsUntilNext();
        loop().advanceMicros(std::max<int64_t>(1, wait));
    }
}

void Headless::press(double x, double y) {
    stage().input().pointerDown(x, y);
}
void Headless::move(double x, double y) {
    stage().input().pointerMove(x, y);
}
void Headless::release(double x, double y) {
    stage().input().pointerUp(x, y);
}

void Headless::tap(double x, double y) {
    press(x, y);
    release(x, y);
}

void Headless::drag(double fromX, double fromY, double toX, double toY, int64_t ms, int steps) {
    steps = std::max(1, steps);
    press(fromX, fromY);
    for (int i = 1; i <= steps; ++i) {
        advance(ms / steps);
        double t = static_cast<double>(i) / steps;
        move(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
    }
    release(toX, toY);
}

void Headless::wheel(double x, double y, int delta) {
    stage().input().wheel(x, y, delta);
}

void Headless::pinch(GesturePhase phase, double scaleStep, double x, double y) {
    stage().input().zoom(phase, scaleStep, x, y);
}

bool Headless::key(uint32_t keyCode, uint32_t charCode) {
    return DeviceKeys::press(stage(), keyCode, charCode);
}

bool Headless::rotate(StageOrientation orientation) {
    return stage().deviceRotated(orientation);
}

}  // namespace platform::testing
