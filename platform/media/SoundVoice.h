#pragma once

#include <cstdint>
#include <memory>

#include "platform/media/MixerVoice.h"
#include "platform/media/PcmBuffer.h"

namespace platform {

// A decoded sound played from a start frame, a number of times over.
class SoundVoice : public MixerVoice {
  public:
    // passes: how many times the sound plays, from startFrame each time (at least once).
    SoundVoice(std::shared_ptr<const PcmBuffer> pcm, int64_t startFrame, int64_t passes);

    // The frame of the sound about to be played: the start frame plus what the device has
    // taken in the current pass; the sound's end once it has ended.
    int64_t cursor() const;

  protected:
    void render(float* out, int frames, float leftGain, float rightGain, bool& finished) override;
    int64_t remainingFrames() const override;

  private:
    std::shared_ptr<const PcmBuffer> _pcm;
    int64_t _startFrame;
    int64_t _passesLeft;
    int64_t _cursor;
};

}  // namespace platform
