#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace platform {

// The running application as the system sees it: activation notices ("activate",
// "deactivate"), hardware keys, the idle mode, running in the background, and exit.
class NativeApplication : public EventDispatcher {
  public:
    static constexpr const char* KEEP_AWAKE = "keepAwake";
    static constexpr const char* NORMAL = "normal";

    static NativeApplication& instance();

    const std::string& systemIdleMode() const { return _idleMode; }
    void setSystemIdleMode(std::string mode) { _idleMode = std::move(mode); }
    bool executeInBackground() const { return _background; }
    void setExecuteInBackground(bool v) { _background = v; }
    bool isActive() const { return _active; }

    // Brings the application to the front.
    void activate();
    // Ends the application; the host decides what that means (the desktop closes its window).
    void exit(int code = 0);
    bool exitRequested() const { return _exitRequested; }
    int exitCode() const { return _exitCode; }
    void setExitHook(std::function<void(int)> hook) { _exitHook = std::move(hook); }
    // A hint that memory may be reclaimed now; nothing to do here.
    void requestGarbageCollection() {}

    // Host side: the system moved the application to the background or back.
    void systemDeactivated();
    void systemActivated();
    // Host side: a hardware key. Returns false when a listener prevented its default action;
    // Back then stays in the application, otherwise it leaves.
    bool hardwareKeyDown(uint32_t keyCode);

    // Back to the state of a fresh start (tests).
    void resetForTests();

  private:
    NativeApplication() = default;

    std::string _idleMode = NORMAL;
    bool _background = false;
    bool _active = true;
    bool _exitRequested = false;
    int _exitCode = 0;
    std::function<void(int)> _exitHook;
};

}  // namespace platform
