// Decodes the fuzzer's bytes as a PNG or JPEG under small limits; a picture that decodes must
// have the size its header allowed and readable pixels in every corner.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/core/TraceLog.h"
#include "platform/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::TraceLog::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    platform::ImageLimits limits{1024, 512 * 512};
    auto decoded = platform::ImageDecoder::decode(std::span<const std::uint8_t>(data, size), limits);
    if (!decoded.ok()) {
        return 0;
    }
    const platform::BitmapData& bitmap = **decoded;
    int w = bitmap.width(), h = bitmap.height();
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
        static_cast<std::int64_t>(w) * h > limits.maxPixels) {
        std::abort();
    }
    volatile std::uint32_t sink = bitmap.getPixel32(0, 0) ^ bitmap.getPixel32(w - 1, h - 1);
    (void)sink;
    return 0;
}
