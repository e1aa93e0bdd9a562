#include "platform/media/StreamVoice.h"

#include <algorithm>
#include <limits>

#include "platform/media/AudioDevice.h"

namespace platform {

void StreamVoice::render(float* out, int frames, float leftGain, float rightGain, bool& finished) {
    finished = false;
    constexpr int kChunk = 512;
    float chunk[kChunk * kMixerChannels];
    for (int done = 0; done < frames;) {
        int count = std::min(kChunk, frames - done);
        _ring->read(chunk, count);
        addSamples(out + done * kMixerChannels, chunk, kMixerChannels, count, leftGain, rightGain);
        done += count;
    }
}

int64_t StreamVoice::remainingFrames() const {
    return std::numeric_limits<int64_t>::max();
}

}  // namespace platform
