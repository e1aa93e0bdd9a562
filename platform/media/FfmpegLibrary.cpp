#include "platform/media/FfmpegLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/core/WorkerPool.h"

// The forwarders below are defined with hidden visibility: they satisfy the decoders' calls
// inside this program and are never offered to the libraries loaded at run time.
#pragma GCC visibility push(hidden)
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#pragma GCC visibility pop

// Every FFmpeg function this module calls. A new call that is missing here fails the link.
#define ROADCODE_FFMPEG_FUNCTIONS(X) \
    X(av_channel_layout_compare)     \
    X(av_channel_layout_copy)        \
    X(av_channel_layout_default)     \
    X(av_channel_layout_uninit)      \
    X(av_dict_free)                  \
    X(av_dict_set)                   \
    X(av_find_input_format)          \
    X(av_frame_alloc)                \
    X(av_frame_free)                 \
    X(av_frame_unref)                \
    X(av_free)                       \
    X(av_freep)                      \
    X(av_guess_frame_rate)           \
    X(av_log_format_line2)           \
    X(av_log_set_callback)           \
    X(av_malloc)                     \
    X(av_packet_alloc)               \
    X(av_packet_free)                \
    X(av_packet_move_ref)            \
    X(av_packet_unref)               \
    X(av_probe_input_format3)        \
    X(av_read_frame)                 \
    X(av_rescale_q)                  \
    X(av_seek_frame)                 \
    X(av_strerror)                   \
    X(avcodec_alloc_context3)        \
    X(avcodec_find_decoder)          \
    X(avcodec_flush_buffers)         \
    X(avcodec_free_context)          \
    X(avcodec_get_name)              \
    X(avcodec_open2)                 \
    X(avcodec_parameters_to_context) \
    X(avcodec_receive_frame)         \
    X(avcodec_send_packet)           \
    X(avformat_alloc_context)        \
    X(avformat_close_input)          \
    X(avformat_open_input)           \
    X(avio_alloc_context)            \
    X(avio_context_free)             \
    X(swr_alloc_set_opts2)           \
    X(swr_convert)                   \
    X(swr_free)                      \
    X(swr_get_out_samples)           \
    X(swr_init)                      \
    X(sws_freeContext)               \
    X(sws_getCachedContext)          \
    X(sws_getCoefficients)           \
    X(sws_scale)                     \
    X(sws_setColorspaceDetails)

namespace platform {
namespace {

struct Functions {
#define ROADCODE_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    ROADCODE_FFMPEG_FUNCTIONS(ROADCODE_FFMPEG_POINTER)
#undef ROADCODE_FFMPEG_POINTER
};

Functions gFunctions;
std::atomic<bool> gBound = false;

// In the order they depend on each other; the versions the module was built against.
#define ROADCODE_SONAME(name, major) "lib" #name ".so." AV_STRINGIFY(major)
constexpr const char* kLibraries[] = {
    ROADCODE_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR),
    ROADCODE_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
    ROADCODE_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
    ROADCODE_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
    ROADCODE_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR),
};
#undef ROADCODE_SONAME
constexpr std::size_t kLibraryCount = sizeof kLibraries / sizeof kLibraries[0];

void* findSymbol(void* const (&handles)[kLibraryCount], const char* name) {
    for (void* handle : handles) {
        if (void* symbol = dlsym(handle, name)) {
            return symbol;
        }
    }
    return nullptr;
}

Status open() {
    void* handles[kLibraryCount] = {};
    for (std::size_t i = 0; i < kLibraryCount; ++i) {
        // Kept open for the life of the process, like a library linked at start.
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = dlerror();
            return Status::failure("unsupported",
                                   std::string("FFmpeg cannot be opened: ") + (why ? why : kLibraries[i]));
        }
    }
    Functions bound;
#define ROADCODE_FFMPEG_BIND(name)                                                \
    bound.name = reinterpret_cast<decltype(&::name)>(findSymbol(handles, #name)); \
    if (!bound.name) {                                                            \
        return Status::failure("unsupported", "FFmpeg has no function " #name);   \
    }
    ROADCODE_FFMPEG_FUNCTIONS(ROADCODE_FFMPEG_BIND)
#undef ROADCODE_FFMPEG_BIND
    gFunctions = bound;
    gBound.store(true, std::memory_order_release);
    return Status::success();
}

const Functions& bound() {
    if (!gBound.load(std::memory_order_acquire)) {
        std::fputs("media: an FFmpeg function was called before FfmpegLibrary::load()\n", stderr);
        std::abort();
    }
    return gFunctions;
}

}  // namespace

Status FfmpegLibrary::load() {
    static std::once_flag once;
    static Status outcome;
    std::call_once(once, [] { outcome = open(); });
    return outcome;
}

void FfmpegLibrary::preload() {
    WorkerPool::shared().run([] { load(); });
}

}  // namespace platform

using platform::bound;

// The forwarders, one for each function above, with FFmpeg's own declarations.
#pragma GCC visibility push(hidden)
extern "C" {

int av_channel_layout_compare(const AVChannelLayout* chl, const AVChannelLayout* chl1) {
    return bound().av_channel_layout_compare(chl, chl1);
}
int av_channel_layout_copy(AVChannelLayout* dst, const AVChannelLayout* src) {
    return bound().av_channel_layout_copy(dst, src);
}
void av_channel_layout_default(AVChannelLayout* ch_layout, int nb_channels) {
    bound().av_channel_layout_default(ch_layout, nb_channels);
}
void av_channel_layout_uninit(AVChannelLayout* channel_layout) {
    bound().av_channel_layout_uninit(channel_layout);
}
void av_dict_free(AVDictionary** m) {
    bound().av_dict_free(m);
}
int av_dict_set(AVDictionary** pm, const char* key, const char* value, int flags) {
    return bound().av_dict_set(pm, key, value, flags);
}
const AVInputFormat* av_find_input_format(const char* short_name) {
    return bound().av_find_input_format(short_name);
}
AVFrame* av_frame_alloc(void) {
    return bound().av_frame_alloc();
}
void av_frame_free(AVFrame** frame) {
    bound().av_frame_free(frame);
}
void av_frame_unref(AVFrame* frame) {
    bound().av_frame_unref(frame);
}
void av_free(void* ptr) {
    bound().av_free(ptr);
}
void av_freep(void* ptr) {
    bound().av_freep(ptr);
}
AVRational av_guess_frame_rate(AVFormatContext* ctx, AVStream* stream, AVFrame* frame) {
    return bound().av_guess_frame_rate(ctx, stream, frame);
}
int av_log_format_line2(void* ptr, int level, const char* fmt, va_list vl, char* line, int line_size,
                        int* print_prefix) {
    return bound().av_log_format_line2(ptr, level, fmt, vl, line, line_size, print_prefix);
}
void av_log_set_callback(void (*callback)(void*, int, const char*, va_list)) {
    bound().av_log_set_callback(callback);
}
void* av_malloc(size_t size) {
    return bound().av_malloc(size);
}
AVPacket* av_packet_alloc(void) {
    return bound().av_packet_alloc();
}
void av_packet_free(AVPacket** pkt) {
    bound().av_packet_free(pkt);
}
void av_packet_move_ref(AVPacket* dst, AVPacket* src) {
    bound().av_packet_move_ref(dst, src);
}
void av_packet_unref(AVPacket* pkt) {
    bound().av_packet_unref(pkt);
}
const AVInputFormat* av_probe_input_format3(const AVProbeData* pd, int is_opened, int* score_ret) {
    return bound().av_probe_input_format3(pd, is_opened, score_ret);
}
int av_read_frame(AVFormatContext* s, AVPacket* pkt) {
    return bound().av_read_frame(s, pkt);
}
int64_t av_rescale_q(int64_t a, AVRational bq, AVRational cq) {
    return bound().av_rescale_q(a, bq, cq);
}
int av_seek_frame(AVFormatContext* s, int stream_index, int64_t timestamp, int flags) {
    return bound().av_seek_frame(s, stream_index, timestamp, flags);
}
int av_strerror(int errnum, char* errbuf, size_t errbuf_size) {
    return bound().av_strerror(errnum, errbuf, errbuf_size);
}
AVCodecContext* avcodec_alloc_context3(const AVCodec* codec) {
    return bound().avcodec_alloc_context3(codec);
}
const AVCodec* avcodec_find_decoder(enum AVCodecID id) {
    return bound().avcodec_find_decoder(id);
}
void avcodec_flush_buffers(AVCodecContext* avctx) {
    bound().avcodec_flush_buffers(avctx);
}
void avcodec_free_context(AVCodecContext** avctx) {
    bound().avcodec_free_context(avctx);
}
const char* avcodec_get_name(enum AVCodecID id) {
    return bound().avcodec_get_name(id);
}
int avcodec_open2(AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options) {
    return bound().avcodec_open2(avctx, codec, options);
}
int avcodec_parameters_to_context(AVCodecContext* codec, const AVCodecParameters* par) {
    return bound().avcodec_parameters_to_context(codec, par);
}
int avcodec_receive_frame(AVCodecContext* avctx, AVFrame* frame) {
    return bound().avcodec_receive_frame(avctx, frame);
}
int avcodec_send_packet(AVCodecContext* avctx, const AVPacket* avpkt) {
    return bound().avcodec_send_packet(avctx, avpkt);
}
AVFormatContext* avformat_alloc_context(void) {
    return bound().avformat_alloc_context();
}
void avformat_close_input(AVFormatContext** s) {
    bound().avformat_close_input(s);
}
int avformat_open_input(AVFormatContext** ps, const char* url, const AVInputFormat* fmt,
                        AVDictionary** options) {
    return bound().avformat_open_input(ps, url, fmt, options);
}
AVIOContext* avio_alloc_context(unsigned char* buffer, int buffer_size, int write_flag, void* opaque,
                                int (*read_packet)(void* opaque, uint8_t* buf, int buf_size),
                                int (*write_packet)(void* opaque, uint8_t* buf, int buf_size),
                                int64_t (*seek)(void* opaque, int64_t offset, int whence)) {
    return bound().avio_alloc_context(buffer, buffer_size, write_flag, opaque, read_packet, write_packet,
                                      seek);
}
void avio_context_free(AVIOContext** s) {
    bound().avio_context_free(s);
}
int swr_alloc_set_opts2(struct SwrContext** ps, AVChannelLayout* out_ch_layout,
                        enum AVSampleFormat out_sample_fmt, int out_sample_rate,
                        AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt, int in_sample_rate,
                        int log_offset, void* log_ctx) {
    return bound().swr_alloc_set_opts2(ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout,
                                       in_sample_fmt, in_sample_rate, log_offset, log_ctx);
}
int swr_convert(struct SwrContext* s, uint8_t** out, int out_count, const uint8_t** in, int in_count) {
    return bound().swr_convert(s, out, out_count, in, in_count);
}
void swr_free(struct SwrContext** s) {
    bound().swr_free(s);
}
int swr_get_out_samples(struct SwrContext* s, int in_samples) {
    return bound().swr_get_out_samples(s, in_samples);
}
int swr_init(struct SwrContext* s) {
    return bound().swr_init(s);
}
void sws_freeContext(struct SwsContext* swsContext) {
    bound().sws_freeContext(swsContext);
}
struct SwsContext* sws_getCachedContext(struct SwsContext* context, int srcW, int srcH,
                                        enum AVPixelFormat srcFormat, int dstW, int dstH,
                                        enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter,
                                        SwsFilter* dstFilter, const double* param) {
    return bound().sws_getCachedContext(context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags,
                                        srcFilter, dstFilter, param);
}
const int* sws_getCoefficients(int colorspace) {
    return bound().sws_getCoefficients(colorspace);
}
int sws_scale(struct SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
              int srcSliceH, uint8_t* const dst[], const int dstStride[]) {
    return bound().sws_scale(c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride);
}
int sws_setColorspaceDetails(struct SwsContext* c, const int inv_table[4], int srcRange, const int table[4],
                             int dstRange, int brightness, int contrast, int saturation) {
    return bound().sws_setColorspaceDetails(c, inv_table, srcRange, table, dstRange, brightness, contrast,
                                            saturation);
}

}  // extern "C"
#pragma GCC visibility pop
