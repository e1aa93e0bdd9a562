#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/media/SoundTransform.h"

namespace platform {

// One sound inside the mixer: a channel of a decoded sound, or the audio of a video. The loop
// sets its transform, pauses and stops it; the device thread mixes it. A small mutex per voice
// guards what both sides touch, so a stop that returns is final: no later block hears it.
class MixerVoice {
  public:
    enum class MixResult { Playing, Ended, Stopped };

    explicit MixerVoice(bool stoppedByStopAll) : _stoppedByStopAll(stoppedByStopAll) {}
    virtual ~MixerVoice() = default;
    MixerVoice(const MixerVoice&) = delete;
    MixerVoice& operator=(const MixerVoice&) = delete;

    void setTransform(const SoundTransform& transform);
    SoundTransform transform() const;
    void setPaused(bool paused);
    void stop();
    bool stopped() const;
    // Played to its natural end.
    bool ended() const;
    bool stoppedByStopAll() const { return _stoppedByStopAll; }

    // Device side: adds frames of this voice into out (interleaved stereo), every gain times
    // master. A paused voice adds nothing and keeps its place.
    MixResult mix(float* out, int frames, float master);
    // Frames left before the natural end: a large number when open-ended, 0 once stopped or
    // ended, -1 while paused (a paused voice needs no mixing).
    int64_t framesToEnd() const;

    // Loop side only: run once when the voice has played to its end.
    std::function<void()> onEnded;

  protected:
    // Called with the lock held. Adds up to frames frames into out; sets finished at the end.
    virtual void render(float* out, int frames, float leftGain, float rightGain, bool& finished) = 0;
    virtual int64_t remainingFrames() const = 0;

    // Adds count frames of mono or stereo source samples into interleaved stereo out.
    static void addSamples(float* out, const float* source, int channels, int64_t count, float leftGain,
                           float rightGain);

    mutable std::mutex _mutex;

  private:
    const bool _stoppedByStopAll;
    SoundTransform _transform;
    bool _paused = false;
    bool _stopped = false;
    bool _ended = false;
};

}  // namespace platform
