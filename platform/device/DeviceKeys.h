#pragma once

#include <cstdint>

namespace platform {

class Stage;

// The one way a host delivers a key of the device (the desktop's keyboard, a script's `key`
// step, a test's key press), so that all of them behave alike: key-down to the stage (its
// focused object, else the stage itself), then, unless a stage listener prevented the
// default, key-down to the application's listeners (NativeApplication), whose default for
// Back is to leave the application; then key-up to the stage.
class DeviceKeys {
  public:
    // Returns false when a listener prevented the key's default action.
    static bool press(Stage& stage, uint32_t keyCode, uint32_t charCode = 0);
};

}  // namespace platform
