#pragma once

#include <cstdint>

#include "platform/core/Result.h"

namespace platform {

// The one sample format of the mixer and its devices: interleaved stereo floats.
inline constexpr int kMixerSampleRate = 44100;
inline constexpr int kMixerChannels = 2;

// What a device pulls its blocks from: the mixer.
class AudioRenderer {
  public:
    virtual ~AudioRenderer() = default;
    // Writes frames interleaved stereo frames into out. Called on the device's thread.
    virtual void render(float* out, int frames) = 0;
    // Frames until the next sound ends, at least 1; a large number when only open-ended sounds
    // play; -1 when nothing plays or everything is paused. Loop-driven devices use it to wake
    // up exactly at an end, and to rest while nothing is heard.
    virtual int64_t framesToNextEnd() const = 0;
};

// An output that pulls mixed blocks at the mixer's rate: the sound card through SDL, or the
// silent device that the loop's clock drives.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Begins pulling blocks from renderer; the renderer outlives the device's use of it.
    virtual Status start(AudioRenderer* renderer) = 0;
    // No render call is running or will run once this returns.
    virtual void stop() = 0;
    // True when render runs on the loop thread itself.
    virtual bool rendersOnLoop() const = 0;
    // Loop-driven devices render every frame due by now, so positions read now are exact.
    virtual void catchUp() {}
    // Tells a loop-driven device that a sound started or changed, so it plans its next block.
    virtual void wake() {}
};

}  // namespace platform
