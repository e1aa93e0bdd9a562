#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// Volume (0 silent to 1 full) and pan (-1 left, 0 centre, 1 right) of a sound.
struct SoundTransform {
    double volume = 1.0;
    double pan = 0.0;

    // Out-of-range or non-finite values are brought back into range, so the mixer never
    // multiplies by NaN.
    SoundTransform clamped() const {
        SoundTransform t;
        t.volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
        t.pan = std::isfinite(pan) ? std::clamp(pan, -1.0, 1.0) : 0.0;
        return t;
    }
    // Gains of the left and right outputs: panning turns the far side down, never the near one up.
    double leftGain() const { return volume * std::min(1.0, 1.0 - pan); }
    double rightGain() const { return volume * std::min(1.0, 1.0 + pan); }

    bool operator==(const SoundTransform&) const = default;
};

}  // namespace platform
