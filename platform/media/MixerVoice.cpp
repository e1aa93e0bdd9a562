#include "platform/media/MixerVoice.h"

#include <limits>

namespace platform {

void MixerVoice::setTransform(const SoundTransform& transform) {
    std::lock_guard lock(_mutex);
    _transform = transform.clamped();
}

SoundTransform MixerVoice::transform() const {
    std::lock_guard lock(_mutex);
    return _transform;
}

void MixerVoice::setPaused(bool paused) {
    std::lock_guard lock(_mutex);
    _paused = paused;
}

void MixerVoice::stop() {
    std::lock_guard lock(_mutex);
    if (!_ended) {
        _stopped = true;
    }
}

bool MixerVoice::stopped() const {
    std::lock_guard lock(_mutex);
    return _stopped;
}

bool MixerVoice::ended() const {
    std::lock_guard lock(_mutex);
    return _ended;
}

MixerVoice::MixResult MixerVoice::mix(float* out, int frames, float master) {
    std::lock_guard lock(_mutex);
    if (_stopped) {
        return MixResult::Stopped;
    }
    if (_ended) {
        return MixResult::Ended;
    }
    if (_paused) {
        return MixResult::Playing;
    }
    bool finished = false;
    render(out, frames, static_cast<float>(_transform.leftGain()) * master,
           static_cast<float>(_transform.rightGain()) * master, finished);
    if (finished) {
        _ended = true;
        return MixResult::Ended;
    }
    return MixResult::Playing;
}

int64_t MixerVoice::framesToEnd() const {
    std::lock_guard lock(_mutex);
    if (_stopped || _ended) {
        return 0;
    }
    if (_paused) {
        return -1;
    }
    return remainingFrames();
}

void MixerVoice::addSamples(float* out, const float* source, int channels, int64_t count, float leftGain,
                            float rightGain) {
    if (channels == 1) {
        for (int64_t i = 0; i < count; ++i) {
            out[2 * i] += source[i] * leftGain;
            out[2 * i + 1] += source[i] * rightGain;
        }
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        out[2 * i] += source[2 * i] * leftGain;
        out[2 * i + 1] += source[2 * i + 1] * rightGain;
    }
}

}  // namespace platform
