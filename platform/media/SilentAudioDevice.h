#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Object.h"
#include "platform/media/AudioDevice.h"

namespace platform {

// An output with no sound card: the loop's clock decides how many frames have been played.
// While anything plays it wakes up every block, and exactly when a sound is due to end, and
// mixes the frames due by then. Positions read in between are exact too, through catchUp().
class SilentAudioDevice : public AudioDevice, public Object {
  public:
    // Frames mixed per wake-up while sounds play: 10 ms.
    static constexpr int kBlockFrames = kMixerSampleRate / 100;

    explicit SilentAudioDevice(EventLoop& loop);
    ~SilentAudioDevice() override;

    Status start(AudioRenderer* renderer) override;
    void stop() override;
    bool rendersOnLoop() const override { return true; }
    void catchUp() override;
    void wake() override;

    // Receives every mixed block (interleaved stereo), for tests that check the output.
    void setTap(std::function<void(const float* samples, int frames)> tap) { _tap = std::move(tap); }
    // Frames mixed since the device last woke from idle.
    int64_t framesRendered() const { return _rendered; }
    bool pumping() const { return _pumping; }

  private:
    void pump();
    void planNext();
    int64_t framesDueNow() const;

    EventLoop& _loop;
    AudioRenderer* _renderer = nullptr;
    bool _pumping = false;
    bool _rendering = false;
    int64_t _baseMicros = 0;
    int64_t _rendered = 0;
    CallHandle _next = 0;
    std::vector<float> _block;
    std::function<void(const float*, int)> _tap;
};

}  // namespace platform
