#pragma once

#include "platform/media/SoundTransform.h"

namespace platform {

// The application's global sound controls, on the current mixer: a volume that scales every
// sound channel and the sound of every video, and stopping every channel at once. Without a
// mixer, the volume reads 1 and changes nothing.
class SoundMixer {
  public:
    static SoundTransform soundTransform();
    // Only the volume takes part in the global mix; pan stays per channel.
    static void setSoundTransform(const SoundTransform& transform);
    static double volume();
    static void setVolume(double volume);
    static void stopAll();
};

}  // namespace platform
