#include "platform/media/SilentAudioDevice.h"

#include <algorithm>

namespace platform {

SilentAudioDevice::SilentAudioDevice(EventLoop& loop)
    : _loop(loop), _block(static_cast<size_t>(kBlockFrames) * 8 * kMixerChannels) {}

SilentAudioDevice::~SilentAudioDevice() {
    stop();
}

Status SilentAudioDevice::start(AudioRenderer* renderer) {
    _renderer = renderer;
    return Status::success();
}

void SilentAudioDevice::stop() {
    _loop.cancel(_next);
    _next = 0;
    _pumping = false;
    _renderer = nullptr;
}

int64_t SilentAudioDevice::framesDueNow() const {
    int64_t elapsed = _loop.nowMicros() - _baseMicros;
    return elapsed * kMixerSampleRate / 1000000;
}

void SilentAudioDevice::catchUp() {
    if (!_renderer || !_pumping || _rendering) {
        return;
    }
    _rendering = true;
    const int chunk = static_cast<int>(_block.size() / kMixerChannels);
    int64_t due = framesDueNow();
    while (_rendered < due) {
        int frames = static_cast<int>(std::min<int64_t>(chunk, due - _rendered));
        _renderer->render(_block.data(), frames);
        if (_tap) {
            _tap(_block.data(), frames);
        }
        _rendered += frames;
    }
    _rendering = false;
}

void SilentAudioDevice::wake() {
    if (!_renderer) {
        return;
    }
    if (!_pumping) {
        // Idle time is not played: the clock of the frames starts again now.
        _pumping = true;
        _baseMicros = _loop.nowMicros();
        _rendered = 0;
    }
    planNext();
}

void SilentAudioDevice::pump() {
    _next = 0;
    catchUp();
    planNext();
}

void SilentAudioDevice::planNext() {
    _loop.cancel(_next);
    _next = 0;
    if (!_renderer) {
        return;
    }
    int64_t toEnd = _renderer->framesToNextEnd();
    if (toEnd < 0) {
        _pumping = false;
        return;
    }
    int64_t target = _rendered + std::clamp<int64_t>(toEnd, 1, kBlockFrames);
    // The first microsecond at which the target frame has been played.
    int64_t dueMicros = _baseMicros + (target * 1000000 + kMixerSampleRate - 1) / kMixerSampleRate;
    _next = _loop.callLaterMicros(
        dueMicros - _loop.nowMicros(), [this] { pump(); }, lifeToken());
}

}  // namespace platform
