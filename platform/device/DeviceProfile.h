#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The phone or tablet a host simulates: what the application can learn of the device, and
// switches that make the device's own services fail, for tests.
struct DeviceProfile {
    std::string name;
    // The operating-system description text the device reports.
    std::string os;
    std::string systemVersion;
    std::string manufacturer;
    std::string model;
    bool ios = false;
    // Screen in pixels, portrait.
    int screenWidth = 750;
    int screenHeight = 1334;
    double dpi = 326;
    // The part of the screen top the status bar takes in normal display.
    int statusBarHeight = 40;
    bool hasBackKey = false;
    bool hardwareVideoPlane = true;

    // Failure switches.
    bool autoOrientsRefused = false;
    bool extensionInitFails = false;
    bool layoutLoadFails = false;

    // The presets by name: "android-small", "iphone8", "iphonex", "android-tablet", "ipad".
    static std::optional<DeviceProfile> preset(const std::string& name);
    static std::vector<std::string> presetNames();
    static DeviceProfile defaultProfile();
};

}  // namespace platform
