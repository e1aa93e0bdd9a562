#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/AudioDevice.h"

namespace platform {

// Decoded sound at the mixer's rate: one (mono) or two (stereo) interleaved float channels.
struct PcmBuffer {
    int channels = 1;
    std::vector<float> samples;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double lengthMs() const { return static_cast<double>(frames()) * 1000.0 / kMixerSampleRate; }
};

}  // namespace platform
