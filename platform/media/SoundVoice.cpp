#include "platform/media/SoundVoice.h"

#include <algorithm>

namespace platform {

SoundVoice::SoundVoice(std::shared_ptr<const PcmBuffer> pcm, int64_t startFrame, int64_t passes)
    : MixerVoice(true),
      _pcm(std::move(pcm)),
      _startFrame(std::clamp<int64_t>(startFrame, 0, _pcm->frames())),
      _passesLeft(std::max<int64_t>(1, passes)),
      _cursor(_startFrame) {}

int64_t SoundVoice::cursor() const {
    std::lock_guard lock(_mutex);
    return _cursor;
}

void SoundVoice::render(float* out, int frames, float leftGain, float rightGain, bool& finished) {
    const int64_t total = _pcm->frames();
    int64_t done = 0;
    while (done < frames) {
        int64_t count = std::min<int64_t>(total - _cursor, frames - done);
        if (count > 0) {
            addSamples(out + 2 * done, _pcm->samples.data() + _cursor * _pcm->channels, _pcm->channels, count,
                       leftGain, rightGain);
            _cursor += count;
            done += count;
        }
        if (_cursor < total) {
            continue;
        }
        // A pass with nothing to play would loop forever: it ends the sound instead.
        if (--_passesLeft <= 0 || _startFrame >= total) {
            finished = true;
            return;
        }
        _cursor = _startFrame;
    }
}

int64_t SoundVoice::remainingFrames() const {
    const int64_t total = _pcm->frames();
    return (total - _cursor) + (_passesLeft - 1) * (total - _startFrame);
}

}  // namespace platform
