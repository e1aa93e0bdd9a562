#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

// Stand-in for the phone's native application-services extension: every call is recorded
// (and written to the trace log), and nothing else happens. A device profile can make the
// initialisation fail.
class NativeServices {
  public:
    static NativeServices& instance();

    Status init();
    void setupBackButton();
    void setStatusBarColor(uint32_t rgb);
    void setStatusBarStyle(const std::string& style);
    // A one-line description of the device for the trace log.
    std::string deviceInfo() const;
    void guardBlackScreen();
    void createNativeInput();
    void focusNativeInput();
    void removeNativeInput();

    // Social sharing: supported or not, and no operation of it does anything.
    bool sharingSupported() const { return _sharingSupported; }
    void setSharingSupported(bool v) { _sharingSupported = v; }

    const std::vector<std::string>& calls() const { return _calls; }
    void resetForTests();

  private:
    void record(std::string call);

    std::vector<std::string> _calls;
    bool _sharingSupported = false;
};

}  // namespace platform
