#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/media/PcmBuffer.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"

namespace platform {

class AudioMixer;

// A sound decoded in full when it is made, so that its length is known at once and playing it
// never waits. Copies share the samples. A default-constructed sound is empty: length 0, and
// playing it completes on the next turn of the loop.
class Sound {
  public:
    Sound() = default;
    explicit Sound(std::shared_ptr<const PcmBuffer> pcm) : _pcm(std::move(pcm)) {}

    // MP3 data, such as a record of a content pack.
    static Result<Sound> fromMp3(std::span<const uint8_t> bytes);
    // A sound shipped with the application: MP3 or WAV data.
    static Result<Sound> fromAsset(std::span<const uint8_t> bytes);
    // An MP3 or WAV file, read whole; the caller gives a path already checked and joined.
    static Result<Sound> fromFile(const std::string& path);
    // Samples at the mixer's rate, interleaved, one or two channels.
    static Sound fromSamples(std::vector<float> samples, int channels);

    // Milliseconds.
    double length() const { return _pcm ? _pcm->lengthMs() : 0.0; }
    bool empty() const { return !_pcm || _pcm->frames() == 0; }
    const PcmBuffer* samples() const { return _pcm.get(); }

    // Plays from startMs, loops times over (0 and 1 both play once), through the current mixer
    // or the one given. Returns none when no channel is free or no mixer exists.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0,
                                       const SoundTransform& transform = {},
                                       AudioMixer* mixer = nullptr) const;

  private:
    std::shared_ptr<const PcmBuffer> _pcm;
};

}  // namespace platform
