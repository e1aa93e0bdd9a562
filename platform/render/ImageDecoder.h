#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Result.h"
#include "platform/render/BitmapData.h"

namespace platform {

enum class ImageFormat { Unknown, Png, Jpeg };

// PNG and JPEG decoding from bytes. The size in the header is checked against the limits before
// any pixel memory is taken; truncated or corrupt data gives an error ("corrupt", "too-large",
// "format"). Holds no shared state, so it may run on a worker thread; hand the result to the
// main loop with EventLoop::post().
class ImageDecoder {
  public:
    static ImageFormat sniff(std::span<const uint8_t> bytes);
    static Result<std::shared_ptr<BitmapData>> decode(std::span<const uint8_t> bytes,
                                                      const ImageLimits& limits = {});
    static Result<std::shared_ptr<BitmapData>> decodePng(std::span<const uint8_t> bytes,
                                                         const ImageLimits& limits = {});
    static Result<std::shared_ptr<BitmapData>> decodeJpeg(std::span<const uint8_t> bytes,
                                                          const ImageLimits& limits = {});
};

}  // namespace platform
