#include "platform/device/Capabilities.h"

#include <algorithm>

namespace platform {
namespace {

DeviceProfile& installed() {
    static DeviceProfile p = DeviceProfile::defaultProfile();
    return p;
}

}  // namespace

void Capabilities::install(const DeviceProfile& profile) {
    installed() = profile;
}
const DeviceProfile& Capabilities::profile() {
    return installed();
}

bool Capabilities::isTabletScreen(int fullWidth, int fullHeight, double dpi) {
    if (!(dpi > 0)) {
        return false;
    }
    double shorter = std::min(fullWidth, fullHeight) * 160.0 / dpi;
    return shorter > 540.0;
}

}  // namespace platform
