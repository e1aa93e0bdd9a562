#include "platform/device/DeviceKeys.h"

#include "platform/device/NativeApplication.h"
#include "platform/display/PointerInput.h"
#include "platform/display/Stage.h"

namespace platform {

bool DeviceKeys::press(Stage& stage, uint32_t keyCode, uint32_t charCode) {
    bool proceed = stage.input().keyDown(keyCode, charCode);
    if (proceed) {
        proceed = NativeApplication::instance().hardwareKeyDown(keyCode);
    }
    stage.input().keyUp(keyCode, charCode);
    return proceed;
}

}  // namespace platform
