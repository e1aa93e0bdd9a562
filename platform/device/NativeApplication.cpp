#include "platform/device/NativeApplication.h"

#include "platform/input/KeyboardEvent.h"

namespace platform {

NativeApplication& NativeApplication::instance() {
    static NativeApplication app;
    return app;
}

void NativeApplication::activate() {
    systemActivated();
}

void NativeApplication::exit(int code) {
    _exitRequested = true;
    _exitCode = code;
    if (_exitHook) {
        _exitHook(code);
    }
}

void NativeApplication::systemDeactivated() {
    if (!_active) {
        return;
    }
    _active = false;
    Event e(Event::DEACTIVATE);
    dispatchEvent(e);
}

void NativeApplication::systemActivated() {
    if (_active) {
        return;
    }
    _active = true;
    Event e(Event::ACTIVATE);
    dispatchEvent(e);
}

bool NativeApplication::hardwareKeyDown(uint32_t keyCode) {
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, 0);
    bool proceed = dispatchEvent(e);
    if (proceed && keyCode == Keyboard::BACK) {
        exit(0);
    }
    return proceed;
}

void NativeApplication::resetForTests() {
    removeAllEventListeners();
    _idleMode = NORMAL;
    _background = false;
    _active = true;
    _exitRequested = false;
    _exitCode = 0;
    _exitHook = nullptr;
}

}  // namespace platform
