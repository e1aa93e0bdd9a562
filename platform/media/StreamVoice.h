#pragma once

#include <memory>

#include "platform/media/AudioRing.h"
#include "platform/media/MixerVoice.h"

namespace platform {

// The sound of a video: open-ended, fed by the video's decoder through a ring, and never
// stopped by a stop-all of the sound channels.
class StreamVoice : public MixerVoice {
  public:
    explicit StreamVoice(std::shared_ptr<AudioRing> ring) : MixerVoice(false), _ring(std::move(ring)) {}

  protected:
    void render(float* out, int frames, float leftGain, float rightGain, bool& finished) override;
    int64_t remainingFrames() const override;

  private:
    std::shared_ptr<AudioRing> _ring;
};

}  // namespace platform
