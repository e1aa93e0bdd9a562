#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Result.h"
#include "platform/media/Sound.h"

namespace platform {

class PostBox;

// Decodes MP3 bytes (a pack's narration) into a Sound on the shared worker pool, so the loop
// spends only the hand-over on it, and delivers the result on the loop, always after the call
// that asked for it. One decode at a time: a new decode(), cancel() or the decoder's
// destruction drops the result of the one under way and returns at once; the worker finishes
// on its own and its result goes nowhere. Made and used on the loop's thread; needs the main
// loop (a decode asked for without one fails on the next turn that never comes, so it is
// refused at the call instead).
class SoundDecoder {
  public:
    using Done = std::function<void(Result<Sound>)>;

    SoundDecoder() = default;
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Returns false (and calls nothing) when there is no main loop to deliver on.
    bool decode(std::shared_ptr<const std::vector<uint8_t>> bytes, Done done);
    bool decode(std::vector<uint8_t> bytes, Done done);
    void cancel();
    // True from decode() until the result has been delivered or dropped.
    bool busy() const { return _token != nullptr; }

  private:
    std::shared_ptr<char> _token;
};

}  // namespace platform
