#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

// One composited frame of an animated GIF: the whole canvas as it shows, straight RGBA bytes.
struct GifFrame {
    std::vector<uint8_t> rgba;
    int delayMs = 100;
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    // Extra plays after the first as the file's loop block says: 0 forever; -1 when the file has
    // no loop block, so it plays once.
    int loops = -1;
    std::vector<GifFrame> frames;
};

struct GifLimits {
    int maxSide = 4096;
    size_t maxFrames = 1000;
    // All frames together, decoded.
    size_t maxDecodedBytes = 128u << 20;
    size_t maxBytes = 16u << 20;
};

// Decodes a whole GIF with giflib, compositing each frame over the previous ones by its disposal
// method. Files over the limits, truncated or corrupt files give an error, never a partial picture.
class GifDecoder {
  public:
    static Result<GifAnimation> decode(std::span<const uint8_t> bytes, const GifLimits& limits = {});
};

}  // namespace platform
