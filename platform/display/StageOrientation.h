/*
 * Gives each orientation its string form and tells upright from sideways, in inline functions that
 * hold no state.
 */
#pragma once

#include <string>

namespace platform {

// The four orientations of a device, named as the stage reports them.
enum class StageOrientation { Default, RotatedRight, UpsideDown, RotatedLeft, Unknown };

inline const char* orientationName(StageOrientation o) {
    switch (o) {
        case StageOrientation::Default:
            return "default";
        case StageOrientation::RotatedRight:
            return "rotatedRight";
        case StageOrientation::UpsideDown:
            return "upsideDown";
        case StageOrientation::RotatedLeft:
            return "rotatedLeft";
        // Leaves the switch for the shared fallback below, which also catches a value outside the
        // enumerators.
        case StageOrientation::Unknown:
            break;
    }
    return "unknown";
}

// Unknown yields false too, so false alone does not mean landscape.
inline bool isPortrait(StageOrientation o) {
    return o == StageOrientation::Default || o == StageOrientation::UpsideDown;
}

}  // namespace platform
