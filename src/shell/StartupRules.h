#pragma once

#include <string>

namespace shell {

// The rules by which start-up reads the device: how large the launcher's logo is, which
// platform flags it raises and which scale factor its layout uses (the layout itself is
// platform::Capabilities::isTabletScreen). Pure functions of what the device reports, so that
// each rule can be checked on any device.
class StartupRules {
  public:
    StartupRules() = delete;

    // The logo's width in pixels: 800 on a screen wider than tall whose width less 100 is above
    // 800, else the full-screen width less 100.
    static double logoWidth(int fullWidth, int fullHeight);

    struct PlatformFlags {
        bool isIOS = false;
        bool isIOS7p = false;
        // Handset layout only.
        bool isIphoneX = false;
    };
    // From the operating-system description and the screen resolution in pixels: iOS when the
    // lower-cased description names an iPad, iPhone or iPod; iOS 7 or later unless it holds
    // " 6.", " 5." or " 4."; an iPhone X (handset layout) when, on iOS 7 or later, the longer
    // side is 1792, 2436 or 2688 pixels.
    static PlatformFlags detect(const std::string& os, int resolutionX, int resolutionY, bool tabletLayout);

    // The scale factor of the handset layout. On iOS by density: 3 above 360 dpi, 2 above 200,
    // else 1. Elsewhere by the shorter full-screen side over 320, in steps of one half rounded
    // down and never below one half, and 0.75 when the longer side is under 400 pixels.
    static double handsetRatio(bool isIOS, double dpi, int fullWidth, int fullHeight);
    // The scale factor of the tablet layout. On iOS 2 above 200 dpi, else 1. Elsewhere 1; 1.5
    // when the longer full-screen side is above 1400 pixels; 2 when it is above 2000.
    static double tabletRatio(bool isIOS, double dpi, int fullWidth, int fullHeight);
};

}  // namespace shell
