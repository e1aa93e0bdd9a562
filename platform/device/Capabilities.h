#pragma once

#include <string>

#include "platform/device/DeviceProfile.h"

namespace platform {

// What the application reads of the device it runs on. The host installs the profile.
class Capabilities {
  public:
    static void install(const DeviceProfile& profile);
    static const DeviceProfile& profile();

    static const std::string& os() { return profile().os; }
    static const std::string& version() { return profile().systemVersion; }
    static const std::string& manufacturer() { return profile().manufacturer; }
    // The screen resolution in pixels, as the device reports it (portrait).
    static int screenResolutionX() { return profile().screenWidth; }
    static int screenResolutionY() { return profile().screenHeight; }
    static double screenDPI() { return profile().dpi; }
    // The handset or tablet choice: the smaller side in density-independent units above 540.
    static bool isTabletScreen(int fullWidth, int fullHeight, double dpi);
};

}  // namespace platform
