#include "platform/media/Ffmpeg.h"

#include <cstdarg>
#include <mutex>

namespace platform::ffmpeg {
namespace {

// FFmpeg's last error line on this thread. Decoder threads never write to the trace log
// themselves: the line travels with the error they report to the loop.
thread_local std::string tLastMessage;

void keepLastError(void* context, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR) {
        return;
    }
    char line[512];
    int prefix = 0;
    av_log_format_line2(context, level, format, args, line, sizeof line, &prefix);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    if (!text.empty()) {
        tLastMessage = std::move(text);
    }
}

}  // namespace

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void captureLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(&keepLastError); });
}

std::string takeLastLogLine() {
    std::string line = std::move(tLastMessage);
    tLastMessage.clear();
    return line.empty() ? line : " (" + line + ")";
}

CodecPtr openDecoder(const AVStream* stream, std::string& why, int64_t maxPixels) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        why = "no decoder for the stream";
        return nullptr;
    }
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context) {
        why = "out of memory";
        return nullptr;
    }
    int code = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (code < 0) {
        why = errorText(code);
        return nullptr;
    }
    context->thread_count = 1;
    context->pkt_timebase = stream->time_base;
    if (maxPixels > 0) {
        context->max_pixels = maxPixels;
    }
    code = avcodec_open2(context.get(), codec, nullptr);
    if (code < 0) {
        why = errorText(code);
        return nullptr;
    }
    return context;
}

}  // namespace platform::ffmpeg
