#pragma once

#include <cstdint>

#include "platform/media/AudioDevice.h"

namespace platform {

// The sound card through SDL2's audio callback, which runs on SDL's own thread.
class SdlAudioDevice : public AudioDevice {
  public:
    // Frames per callback: about 12 ms at the mixer's rate.
    static constexpr int kBlockFrames = 512;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Status start(AudioRenderer* renderer) override;
    void stop() override;
    bool rendersOnLoop() const override { return false; }

  private:
    static void callback(void* self, uint8_t* stream, int length);

    AudioRenderer* _renderer = nullptr;
    uint32_t _device = 0;
    bool _subsystemUp = false;
};

}  // namespace platform
