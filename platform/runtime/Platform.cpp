#include "platform/runtime/Platform.h"

#include "platform/display/DisplayObject.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

Platform* gCurrent = nullptr;

std::unique_ptr<Clock> makeClock(bool isVirtual) {
    if (isVirtual) {
        return std::make_unique<VirtualClock>();
    }
    return std::make_unique<RealClock>();
}

}  // namespace

Platform::Platform(PlatformOptions options)
    : _loop(std::make_unique<EventLoop>(makeClock(options.virtualClock))) {
    gCurrent = this;
    setMainLoop(_loop.get());
    _stage = std::make_shared<Stage>(*_loop, options.stageWidth, options.stageHeight);
    _loop->setFrameRate(options.frameRate);
    _loop->setFrameHandler([this] { tick(); });
    _stage->setImmediateRenderHook([this] { render(); });
}

Platform::~Platform() {
    TweenEngine::instance().clear();
    _loop->setFrameHandler(nullptr);
    _stage->setImmediateRenderHook(nullptr);
    _stage->removeChildren();
    _stage.reset();
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
    setMainLoop(nullptr);
}

Platform& Platform::current() {
    return *gCurrent;
}
bool Platform::exists() {
    return gCurrent != nullptr;
}

void Platform::setRenderHook(std::function<void()> hook) {
    _renderHook = std::move(hook);
}

void Platform::render() {
    if (_renderHook) {
        _renderHook();
        ++_renders;
    }
}

void Platform::tick() {
    if (_timelineHook) {
        _timelineHook();
    }
    DisplayObject::broadcastEnterFrame();
    TweenEngine::instance().step(_loop->nowMicros());
    if (_stage->needsRender()) {
        render();
    }
}

}  // namespace platform
