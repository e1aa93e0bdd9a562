#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

namespace platform {

class AudioMixer;
class SoundVoice;

// One playing of a sound. Sends Event::SOUND_COMPLETE ("soundComplete") on the loop when the
// sound has played to its end, never after stop(). A default-constructed channel is silent and
// inert: position 0, stop does nothing, no event ever comes.
//
// A playing channel goes on to its end even when the caller drops it; the mixer keeps the sound,
// not the channel, so a dropped channel simply sends nothing.
class SoundChannel : public EventDispatcher {
  public:
    SoundChannel() = default;
    SoundChannel(AudioMixer& mixer, std::shared_ptr<SoundVoice> voice, const SoundTransform& transform);
    // A channel for a sound with nothing to play from its start: it completes on the next turn
    // of the loop, at the given position.
    static std::shared_ptr<SoundChannel> completingAtOnce(AudioMixer& mixer, double positionMs,
                                                          const SoundTransform& transform);
    ~SoundChannel() override = default;

    // Milliseconds into the sound, counted from the samples the output has taken.
    double position() const;
    void stop();
    SoundTransform soundTransform() const { return _transform; }
    void setSoundTransform(const SoundTransform& transform);
    // "volume" and "pan" of the sound transform, so that a tween can fade or pan the channel.
    std::optional<double> numberProperty(std::string_view name) const override;
    bool setNumberProperty(std::string_view name, double value) override;

  private:
    void completeSoon();

    AudioMixer* _mixer = nullptr;
    std::weak_ptr<void> _mixerLife;
    std::shared_ptr<SoundVoice> _voice;
    SoundTransform _transform;
    double _fixedPosition = 0;
    bool _stopped = false;
};

}  // namespace platform
