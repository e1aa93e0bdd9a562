#include "platform/media/VideoFrame.h"

#include <cstring>

extern "C" {
#include <libavutil/mem.h>
}

namespace platform {

std::shared_ptr<VideoFrame> VideoFrame::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return nullptr;
    }
    // Aligned rows let the converter use its fastest code.
    int stride = (width * 4 + 63) / 64 * 64;
    auto* pixels =
        static_cast<uint8_t*>(av_malloc(static_cast<size_t>(stride) * static_cast<size_t>(height)));
    if (!pixels) {
        return nullptr;
    }
    return std::shared_ptr<VideoFrame>(new VideoFrame(width, height, stride, pixels));
}

VideoFrame::~VideoFrame() {
    av_free(_pixels);
}

uint32_t VideoFrame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return 0;
    }
    uint32_t value = 0;
    std::memcpy(&value, _pixels + static_cast<size_t>(y) * _stride + static_cast<size_t>(x) * 4, 4);
    return value;
}

}  // namespace platform
