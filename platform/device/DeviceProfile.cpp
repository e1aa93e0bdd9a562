#include "platform/device/DeviceProfile.h"

namespace platform {
namespace {

DeviceProfile androidSmall() {
    DeviceProfile p;
    p.name = "android-small";
    p.os = "Linux 3.10.49-perf-g6e1c2f5";
    p.systemVersion = "7.0";
    p.manufacturer = "Android Linux";
    p.model = "SM-J330F";
    p.screenWidth = 720;
    p.screenHeight = 1280;
    p.dpi = 294;
    p.statusBarHeight = 48;
    p.hasBackKey = true;
    return p;
}

DeviceProfile iphone8() {
    DeviceProfile p;
    p.name = "iphone8";
    p.os = "iPhone OS 13.3 iPhone10,1";
    p.systemVersion = "13.3";
    p.manufacturer = "Apple iOS";
    p.model = "iPhone10,1";
    p.ios = true;
    p.screenWidth = 750;
    p.screenHeight = 1334;
    p.dpi = 326;
    p.statusBarHeight = 40;
    return p;
}

DeviceProfile iphoneX() {
    DeviceProfile p = iphone8();
    p.name = "iphonex";
    p.os = "iPhone OS 13.3 iPhone10,3";
    p.model = "iPhone10,3";
    p.screenWidth = 1125;
    p.screenHeight = 2436;
    p.dpi = 458;
    p.statusBarHeight = 132;
    return p;
}

DeviceProfile androidTablet() {
    DeviceProfile p = androidSmall();
    p.name = "android-tablet";
    p.os = "Linux 4.4.153-perf+";
    p.systemVersion = "9";
    p.model = "SM-T590";
    p.screenWidth = 1200;
    p.screenHeight = 1920;
    p.dpi = 224;
    p.statusBarHeight = 48;
    return p;
}

DeviceProfile ipad() {
    DeviceProfile p = iphone8();
    p.name = "ipad";
    p.os = "iPhone OS 12.4 iPad6,11";
    p.systemVersion = "12.4";
    p.model = "iPad6,11";
    p.screenWidth = 1536;
    p.screenHeight = 2048;
    p.dpi = 264;
    p.statusBarHeight = 40;
    return p;
}

}  // namespace

std::optional<DeviceProfile> DeviceProfile::preset(const std::string& name) {
    if (name == "android-small")
        return androidSmall();
    if (name == "iphone8")
        return iphone8();
    if (name == "iphonex")
        return iphoneX();
    if (name == "android-tablet")
        return androidTablet();
    if (name == "ipad")
        return ipad();
    return std::nullopt;
}

std::vector<std::string> DeviceProfile::presetNames() {
    return {"android-small", "iphone8", "iphonex", "android-tablet", "ipad"};
}

DeviceProfile DeviceProfile::defaultProfile() {
    return iphone8();
}

}  // namespace platform
