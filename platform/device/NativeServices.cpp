#include "platform/device/NativeServices.h"

#include <cstdio>

#include "platform/core/TraceLog.h"
#include "platform/device/Capabilities.h"

namespace platform {

NativeServices& NativeServices::instance() {
    static NativeServices services;
    return services;
}

void NativeServices::record(std::string call) {
    trace("native services: " + call);
    _calls.push_back(std::move(call));
}

Status NativeServices::init() {
    record("init");
    if (Capabilities::profile().extensionInitFails) {
        return Status::failure("unavailable", "the application-services extension is not available");
    }
    return Status::success();
}

void NativeServices::setupBackButton() {
    record("setupBackButton");
}

void NativeServices::setStatusBarColor(uint32_t rgb) {
    char text[32];
    std::snprintf(text, sizeof text, "setStatusBarColor 0x%06X", rgb & 0xFFFFFFu);
    record(text);
}

void NativeServices::setStatusBarStyle(const std::string& style) {
    record("setStatusBarStyle " + style);
}

std::string NativeServices::deviceInfo() const {
    const auto& p = Capabilities::profile();
    return p.manufacturer + " " + p.model + " " + p.systemVersion + " " + std::to_string(p.screenWidth) +
           "x" + std::to_string(p.screenHeight) + " " + std::to_string(static_cast<int>(p.dpi)) + "dpi";
}

void NativeServices::guardBlackScreen() {
    record("guardBlackScreen");
}
void NativeServices::createNativeInput() {
    record("createNativeInput");
}
void NativeServices::focusNativeInput() {
    record("focusNativeInput");
}
void NativeServices::removeNativeInput() {
    record("removeNativeInput");
}

void NativeServices::resetForTests() {
    _calls.clear();
    _sharingSupported = false;
}

}  // namespace platform
