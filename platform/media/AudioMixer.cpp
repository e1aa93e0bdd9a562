#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/TraceLog.h"
#include "platform/media/SdlAudioDevice.h"
#include "platform/media/SilentAudioDevice.h"

namespace platform {
namespace {

AudioMixer* gCurrent = nullptr;

}  // namespace

AudioMixer::AudioMixer(EventLoop& loop, std::unique_ptr<AudioDevice> device)
    : _loop(loop), _device(std::move(device)) {
    _voices.reserve(kMaxVoices);
    _retired.reserve(2 * kMaxVoices);
    if (!_device) {
        _device = std::make_unique<SilentAudioDevice>(loop);
    }
    Status started = _device->start(this);
    if (!started) {
        trace("media: audio output unavailable, sound runs silent: " + started.error().describe());
        _device = std::make_unique<SilentAudioDevice>(loop);
        _device->start(this);
    }
}

AudioMixer::~AudioMixer() {
    _device->stop();
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

std::unique_ptr<AudioMixer> AudioMixer::create(EventLoop& loop) {
    std::unique_ptr<AudioDevice> device;
    if (loop.isVirtual()) {
        device = std::make_unique<SilentAudioDevice>(loop);
    } else {
        device = std::make_unique<SdlAudioDevice>();
    }
    return std::make_unique<AudioMixer>(loop, std::move(device));
}

AudioMixer* AudioMixer::current() {
    return gCurrent;
}

void AudioMixer::setCurrent(AudioMixer* mixer) {
    gCurrent = mixer;
}

bool AudioMixer::add(std::shared_ptr<MixerVoice> voice) {
    // Frames due before this moment belong to the sounds already playing.
    catchUp();
    bool added = false;
    {
        std::lock_guard lock(_mutex);
        // Stopped voices give their place back at once, not at the next block.
        for (size_t i = 0; i < _voices.size();) {
            if (_voices[i]->stopped()) {
                _retired.push_back(std::move(_voices[i]));
                _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (static_cast<int>(_voices.size()) < kMaxVoices) {
            _voices.push_back(std::move(voice));
            added = true;
        }
    }
    reap();
    if (added) {
        _device->wake();
    }
    return added;
}

void AudioMixer::stopAll() {
    catchUp();
    std::lock_guard lock(_mutex);
    for (auto& voice : _voices) {
        if (voice->stoppedByStopAll()) {
            voice->stop();
        }
    }
}

void AudioMixer::setVolume(double volume) {
    catchUp();
    float v = std::isfinite(volume) ? static_cast<float>(std::clamp(volume, 0.0, 1.0)) : 0.0f;
    _volume.store(v);
}

double AudioMixer::volume() const {
    return _volume.load();
}

int AudioMixer::activeVoices() const {
    std::lock_guard lock(_mutex);
    int count = 0;
    for (auto& voice : _voices) {
        count += voice->stopped() || voice->ended() ? 0 : 1;
    }
    return count;
}

void AudioMixer::catchUp() {
    _device->catchUp();
}

void AudioMixer::render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kMixerChannels, 0.0f);
    const float master = _volume.load(std::memory_order_relaxed);
    bool retired = false;
    {
        std::lock_guard lock(_mutex);
        for (size_t i = 0; i < _voices.size();) {
            if (_voices[i]->mix(out, frames, master) == MixerVoice::MixResult::Playing) {
                ++i;
                continue;
            }
            _retired.push_back(std::move(_voices[i]));
            _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(i));
            retired = true;
        }
    }
    for (int i = 0; i < frames * kMixerChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    if (retired) {
        signalRetired();
    }
}

int64_t AudioMixer::framesToNextEnd() const {
    std::lock_guard lock(_mutex);
    int64_t next = std::numeric_limits<int64_t>::max();
    bool playing = false;
    for (auto& voice : _voices) {
        int64_t frames = voice->framesToEnd();
        if (frames >= 0) {
            playing = true;
            next = std::min(next, frames);
        }
    }
    return playing ? std::max<int64_t>(1, next) : -1;
}

void AudioMixer::wake() {
    _device->wake();
}

void AudioMixer::signalRetired() {
    if (_reapQueued.exchange(true)) {
        return;
    }
    // On the loop thread a zero-delay call runs at this same moment of the virtual clock;
    // from the device thread only post() is safe.
    if (_device->rendersOnLoop()) {
        _loop.callLater(
            0, [this] { reap(); }, lifeToken());
    } else {
        _loop.post([this] { reap(); }, lifeToken());
    }
}

void AudioMixer::reap() {
    _reapQueued.store(false);
    std::vector<std::shared_ptr<MixerVoice>> done;
    {
        std::lock_guard lock(_mutex);
        done.swap(_retired);
        _retired.reserve(2 * kMaxVoices);
    }
    for (auto& voice : done) {
        auto onEnded = std::move(voice->onEnded);
        voice->onEnded = nullptr;
        if (voice->ended() && onEnded) {
            onEnded();
        }
    }
}

}  // namespace platform
