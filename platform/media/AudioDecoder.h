#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Result.h"
#include "platform/media/PcmBuffer.h"

namespace platform {

// Decodes a whole sound file held in memory to the mixer's rate, mono or stereo.
class AudioDecoder {
  public:
    enum class Accept { Mp3, Mp3OrWav };

    // Inputs past these bounds are refused, before their samples are allocated where the file
    // declares its length, and as soon as decoding reaches them otherwise.
    static constexpr size_t kMaxInputBytes = 64u << 20;
    static constexpr double kMaxLengthMs = 15 * 60 * 1000.0;

    // Error codes: "empty", "too-large", "not-audio", "unsupported", "too-long", "corrupt",
    // "truncated".
    static Result<std::shared_ptr<const PcmBuffer>> decode(std::span<const uint8_t> bytes, Accept accept);
};

}  // namespace platform
