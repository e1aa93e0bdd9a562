#include "platform/media/SoundChannel.h"

#include "platform/media/AudioMixer.h"
#include "platform/media/SoundVoice.h"

namespace platform {

SoundChannel::SoundChannel(AudioMixer& mixer, std::shared_ptr<SoundVoice> voice,
                           const SoundTransform& transform)
    : _mixer(&mixer),
      _mixerLife(mixer.lifeToken()),
      _voice(std::move(voice)),
      _transform(transform.clamped()) {}

std::shared_ptr<SoundChannel> SoundChannel::completingAtOnce(AudioMixer& mixer, double positionMs,
                                                             const SoundTransform& transform) {
    auto channel = std::make_shared<SoundChannel>();
    channel->_mixer = &mixer;
    channel->_mixerLife = mixer.lifeToken();
    channel->_transform = transform.clamped();
    channel->_fixedPosition = positionMs;
    channel->completeSoon();
    return channel;
}

void SoundChannel::completeSoon() {
    std::weak_ptr<SoundChannel> self = std::static_pointer_cast<SoundChannel>(shared_from_this());
    _mixer->loop().callLater(0, [self] {
        if (auto channel = self.lock(); channel && !channel->_stopped) {
            channel->dispatchEvent(Event::SOUND_COMPLETE);
        }
    });
}

double SoundChannel::position() const {
    if (!_voice) {
        return _fixedPosition;
    }
    if (!_mixerLife.expired()) {
        _mixer->catchUp();
    }
    return static_cast<double>(_voice->cursor()) * 1000.0 / kMixerSampleRate;
}

void SoundChannel::stop() {
    _stopped = true;
    if (!_voice) {
        return;
    }
    if (!_mixerLife.expired()) {
        _mixer->catchUp();
    }
    _voice->stop();
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    _transform = transform.clamped();
    if (!_voice) {
        return;
    }
    // Frames due before the change keep the old volume.
    if (!_mixerLife.expired()) {
        _mixer->catchUp();
    }
    _voice->setTransform(_transform);
}

std::optional<double> SoundChannel::numberProperty(std::string_view name) const {
    if (name == "volume") {
        return _transform.volume;
    }
    if (name == "pan") {
        return _transform.pan;
    }
    return std::nullopt;
}

bool SoundChannel::setNumberProperty(std::string_view name, double value) {
    SoundTransform changed = _transform;
    if (name == "volume") {
        changed.volume = value;
    } else if (name == "pan") {
        changed.pan = value;
    } else {
        return false;
    }
    setSoundTransform(changed);
    return true;
}

}  // namespace platform
