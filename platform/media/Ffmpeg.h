#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::ffmpeg {

// Owners for FFmpeg's objects, so every early return frees what was made.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct AvioFreer {
    void operator()(AVIOContext* context) const {
        if (context) {
            av_freep(&context->buffer);
        }
        avio_context_free(&context);
    }
};
struct AvFreer {
    void operator()(void* memory) const { av_free(memory); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;
using AvioPtr = std::unique_ptr<AVIOContext, AvioFreer>;

// FFmpeg's text for an error code.
std::string errorText(int code);
// Keeps FFmpeg's own error lines off stderr (once per process); each thread keeps its last one.
void captureLog();
// The last error line FFmpeg wrote on this thread, as " (line)" for an error message, or "";
// clears it.
std::string takeLastLogLine();
// Opens a decoder for the stream, single-threaded, refusing pictures of more than maxPixels
// (when not 0) before any is allocated; nullptr with why set on failure.
CodecPtr openDecoder(const AVStream* stream, std::string& why, int64_t maxPixels = 0);

}  // namespace platform::ffmpeg
