#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// One decoded picture of a video in Cairo's ARGB32 layout: premultiplied alpha, each pixel a
// native-endian 32-bit 0xAARRGGBB, rows stride bytes apart (a multiple of 64), ready to wrap in
// an image surface without copying.
class VideoFrame {
  public:
    // None when the size is not positive or the memory cannot be had.
    static std::shared_ptr<VideoFrame> create(int width, int height);
    ~VideoFrame();
    VideoFrame(const VideoFrame&) = delete;
    VideoFrame& operator=(const VideoFrame&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    int stride() const { return _stride; }
    uint8_t* data() { return _pixels; }
    const uint8_t* data() const { return _pixels; }
    uint32_t pixel(int x, int y) const;

    // When the picture shows and for how long, in microseconds from the start of the video.
    int64_t timeMicros = 0;
    int64_t durationMicros = 0;
    double time() const { return static_cast<double>(timeMicros) / 1e6; }

  private:
    VideoFrame(int width, int height, int stride, uint8_t* pixels)
        : _width(width), _height(height), _stride(stride), _pixels(pixels) {}

    int _width;
    int _height;
    int _stride;
    uint8_t* _pixels;
};

}  // namespace platform
