// GIF decoding, with limits small enough for quick runs.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/clip/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::GifLimits limits;
    limits.maxSide = 512;
    limits.maxFrames = 64;
    limits.maxDecodedBytes = 16u << 20;
    (void)platform::GifDecoder::decode(std::span<const uint8_t>(data, size), limits);
    return 0;
}
