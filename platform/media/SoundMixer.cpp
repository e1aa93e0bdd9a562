#include "platform/media/SoundMixer.h"

#include "platform/media/AudioMixer.h"

namespace platform {

SoundTransform SoundMixer::soundTransform() {
    return SoundTransform{volume(), 0.0};
}

void SoundMixer::setSoundTransform(const SoundTransform& transform) {
    setVolume(transform.volume);
}

double SoundMixer::volume() {
    AudioMixer* mixer = AudioMixer::current();
    return mixer ? mixer->volume() : 1.0;
}

void SoundMixer::setVolume(double volume) {
    if (AudioMixer* mixer = AudioMixer::current()) {
        mixer->setVolume(volume);
    }
}

void SoundMixer::stopAll() {
    if (AudioMixer* mixer = AudioMixer::current()) {
        mixer->stopAll();
    }
}

}  // namespace platform
