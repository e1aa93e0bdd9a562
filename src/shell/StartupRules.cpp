#include "src/shell/StartupRules.h"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

double StartupRules::logoWidth(int fullWidth, int fullHeight) {
    if (fullWidth > fullHeight && fullWidth - 100 > 800) {
        return 800;
    }
    return fullWidth - 100;
}

StartupRules::PlatformFlags StartupRules::detect(const std::string& os, int resolutionX, int resolutionY,
                                                 bool tabletLayout) {
    const std::string lower = lowerCased(os);
    PlatformFlags flags;
    flags.isIOS = contains(lower, "ipad") || contains(lower, "iphone") || contains(lower, "ipod");
    flags.isIOS7p =
        flags.isIOS && !contains(lower, " 6.") && !contains(lower, " 5.") && !contains(lower, " 4.");
    const int longer = std::max(resolutionX, resolutionY);
    flags.isIphoneX = !tabletLayout && flags.isIOS7p && (longer == 1792 || longer == 2436 || longer == 2688);
    return flags;
}

double StartupRules::handsetRatio(bool isIOS, double dpi, int fullWidth, int fullHeight) {
    if (isIOS) {
        return dpi > 360 ? 3 : dpi > 200 ? 2 : 1;
    }
    const double s = std::min(fullWidth, fullHeight) / 320.0;
    const double whole = std::floor(s);
    // Below 160 pixels the rule would give 0, which no layout can be drawn at.
    double ratio = std::max(0.5, s - whole >= 0.5 ? whole + 0.5 : whole);
    if (std::max(fullWidth, fullHeight) < 400) {
        ratio = 0.75;
    }
    return ratio;
}

double StartupRules::tabletRatio(bool isIOS, double dpi, int fullWidth, int fullHeight) {
    if (isIOS) {
        return dpi > 200 ? 2 : 1;
    }
    const int longer = std::max(fullWidth, fullHeight);
    return longer > 2000 ? 2 : longer > 1400 ? 1.5 : 1;
}

}  // namespace shell
