#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// The sound of a video between its decoder thread and the mixer: interleaved stereo frames at
// the mixer's rate, tagged with the stream's seek generation so that frames decoded before a
// seek are never heard after it.
//
// Real time: a read takes what is there and counts what was missing, and the same amount is
// skipped when it arrives, so the sound stays in step with the picture. Virtual time: a read
// waits for the decoder, so what is mixed never depends on the machine's speed.
class AudioRing {
  public:
    static constexpr int64_t kMaxFrames = 60LL * 44100;

    explicit AudioRing(bool waitForData);

    // Decoder side. Frames of another generation than the current one are dropped.
    void push(const float* frames, int64_t count, uint64_t generation);
    void pushSilence(int64_t count, uint64_t generation);
    void markEnd(uint64_t generation);
    int64_t buffered() const;
    // Called, with the ring's lock held, when a reader needs more than is buffered.
    void setDemandHook(std::function<void()> hook);

    // Loop side: empties the ring for a new generation (a seek or a new file).
    void reset(uint64_t generation);
    // Wakes a waiting reader for good: the stream is closing.
    void cancelWaits();

    // Mixer side: writes count interleaved stereo frames, silence where there is no data.
    void read(float* out, int count);

  private:
    void append(const float* frames, int64_t count);
    int64_t take(float* out, int64_t count);

    const bool _waitForData;
    mutable std::mutex _mutex;
    std::condition_variable _arrived;
    std::vector<float> _data;
    int64_t _head = 0;
    int64_t _size = 0;
    int64_t _deficit = 0;
    uint64_t _generation = 0;
    bool _ended = false;
    bool _cancelled = false;
    std::function<void()> _demand;
};

}  // namespace platform
