#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Object.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/MixerVoice.h"

namespace platform {

// Our own mixer: every playing sound and video sound is a voice, summed block by block on the
// device's thread (the SDL audio callback, or the loop for the silent device). Ends are reported
// back on the loop, never on the device thread. The hosts create one and make it current.
class AudioMixer : public Object, public AudioRenderer {
  public:
    static constexpr int kMaxVoices = 32;

    // A device that fails to start is replaced by a silent one, so timing stays right.
    AudioMixer(EventLoop& loop, std::unique_ptr<AudioDevice> device);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The mixer a host wants for its loop: the sound card through SDL on the real clock (silent
    // if there is none), the silent device on the virtual clock, so tests never need SDL.
    static std::unique_ptr<AudioMixer> create(EventLoop& loop);

    // The mixer that sounds and videos play through; none until a host sets one.
    static AudioMixer* current();
    static void setCurrent(AudioMixer* mixer);

    // Adds a voice; false when every voice is taken.
    bool add(std::shared_ptr<MixerVoice> voice);
    // Stops every sound channel (a video's own sound stays with its stream).
    void stopAll();
    // The global volume, 0 to 1, that scales every voice.
    void setVolume(double volume);
    double volume() const;
    int activeVoices() const;

    // Mixes whatever is due by now on a loop-driven device, so positions are exact.
    void catchUp();
    // Tells the device that a voice was resumed, so a loop-driven one starts mixing again.
    void wake();
    EventLoop& loop() { return _loop; }
    AudioDevice& device() { return *_device; }

    void render(float* out, int frames) override;
    int64_t framesToNextEnd() const override;

  private:
    void signalRetired();
    void reap();

    EventLoop& _loop;
    std::unique_ptr<AudioDevice> _device;
    std::atomic<float> _volume{1.0f};

    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<MixerVoice>> _voices;
    // Voices the device thread took out; released on the loop, never on the device thread.
    std::vector<std::shared_ptr<MixerVoice>> _retired;
    std::atomic<bool> _reapQueued{false};
};

}  // namespace platform
