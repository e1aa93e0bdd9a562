#include "platform/media/VideoDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/media/AudioDevice.h"
#include "platform/media/Ffmpeg.h"
#include "platform/media/FfmpegLibrary.h"

namespace platform {
namespace {

using namespace ffmpeg;

// Sound decoded ahead of what the mixer has taken.
constexpr int64_t kAudioAheadFrames = kMixerSampleRate;
// Compressed pictures read ahead while the demuxer looks for sound; a bound for odd files.
constexpr int64_t kMaxPacketBytes = 64LL << 20;
// Sound timestamps further than this from where the sound stands are a gap or an overlap.
constexpr int64_t kDriftFrames = kMixerSampleRate / 50;
// Decoding errors with no picture at all: the data is not a video.
constexpr int kMaxErrorsWithoutPicture = 50;

int interrupted(void* opaque) {
    return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

bool isVideoCodec(AVCodecID id) {
    return id == AV_CODEC_ID_H264 || id == AV_CODEC_ID_MPEG4;
}
bool isAudioCodec(AVCodecID id) {
    return id == AV_CODEC_ID_AAC || id == AV_CODEC_ID_MP3;
}

int64_t framesFromMicros(int64_t micros) {
    return micros * kMixerSampleRate / 1000000;
}
int64_t microsFromFrames(int64_t frames) {
    return frames * 1000000 / kMixerSampleRate;
}

}  // namespace

// The FFmpeg side of the decoder; lives on the decoder thread only.
struct VideoDecoder::Worker {
    explicit Worker(VideoDecoder& decoder) : owner(decoder) {}
    ~Worker() { av_channel_layout_uninit(&resamplerLayout); }

    Result<VideoMetaData> open();
    void decodeLoop();

    bool takeSeek();
    void waitForWork();
    void readPacket();
    void decodeVideoPacket();
    void receiveVideoFrames();
    void handleVideoFrame();
    std::shared_ptr<VideoFrame> convert(const AVFrame* source);
    void decodeAudioPacket(const AVPacket* source);
    void handleAudioFrame();
    bool ensureResampler(const AVFrame* source);
    void flushVideo();
    void flushAudio();
    void finish();
    int64_t micros(int64_t timestamp, AVRational timeBase) const;

    VideoDecoder& owner;
    FormatPtr format;
    int videoIndex = -1;
    int audioIndex = -1;
    CodecPtr video;
    CodecPtr audio;
    ScalerPtr scaler;
    int scalerMatrix = -1;
    int scalerFullRange = -1;
    ResamplerPtr resampler;
    AVChannelLayout resamplerLayout{};
    int resamplerRate = 0;
    int resamplerFormat = -1;
    FramePtr frame{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    std::deque<PacketPtr> videoPackets;
    int64_t packetBytes = 0;
    std::vector<float> audioOut;
    VideoMetaData meta;

    int64_t startMicros = 0;
    int64_t frameInterval = 40000;
    uint64_t generation = 0;
    int64_t discardBefore = 0;
    int64_t audioNext = 0;
    int64_t videoEnd = 0;
    bool demuxDone = false;
    bool videoFlushed = false;
    bool audioFlushed = false;
    bool endPublished = false;
    std::string problem;
    int errors = 0;
    int64_t pictures = 0;
};

VideoDecoder::VideoDecoder(std::string path, std::shared_ptr<AudioRing> ring, std::function<void()> wake)
    : _path(std::move(path)), _ring(std::move(ring)), _wake(std::move(wake)) {}

VideoDecoder::~VideoDecoder() {
    stop();
}

void VideoDecoder::start() {
    if (_thread.joinable()) {
        return;
    }
    _ring->setDemandHook([this] {
        _audioWanted.store(true);
        _workerCv.notify_one();
    });
    _thread = std::thread(&VideoDecoder::run, this);
}

void VideoDecoder::stop() {
    _stop.store(true);
    _workerCv.notify_all();
    _ring->setDemandHook(nullptr);
    _ring->cancelWaits();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void VideoDecoder::run() {
    if (Status loaded = FfmpegLibrary::load(); !loaded) {
        publishFailure(loaded.error());
        return;
    }
    captureLog();
    Worker worker(*this);
    Result<VideoMetaData> opened = worker.open();
    if (!opened) {
        publishFailure(opened.error());
        return;
    }
    publishOpened(*opened);
    worker.decodeLoop();
}

void VideoDecoder::changed(std::unique_lock<std::mutex>& lock) {
    ++_version;
    bool wake = _wakeArmed;
    _wakeArmed = false;
    lock.unlock();
    _loopCv.notify_all();
    if (wake && _wake) {
        _wake();
    }
}

void VideoDecoder::publishOpened(const VideoMetaData& meta) {
    std::unique_lock lock(_mutex);
    _meta = meta;
    _phase = Phase::Ready;
    changed(lock);
}

void VideoDecoder::publishFailure(Error error) {
    std::unique_lock lock(_mutex);
    _phase = Phase::Failed;
    _error = std::move(error);
    changed(lock);
}

bool VideoDecoder::pushFrame(std::shared_ptr<const VideoFrame> frame, uint64_t generation) {
    std::unique_lock lock(_mutex);
    if (generation != _generation) {
        return false;
    }
    _frames.push_back(std::move(frame));
    changed(lock);
    return true;
}

void VideoDecoder::publishEnd(uint64_t generation, int64_t endMicros, std::string problem) {
    std::unique_lock lock(_mutex);
    if (generation != _generation) {
        return;
    }
    _ended = true;
    _endMicros = endMicros;
    _endProblem = std::move(problem);
    changed(lock);
}

uint64_t VideoDecoder::version() const {
    std::lock_guard lock(_mutex);
    return _version;
}

bool VideoDecoder::waitForChange(uint64_t seen, int64_t timeoutMs) const {
    std::unique_lock lock(_mutex);
    return _loopCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return _version != seen; });
}

bool VideoDecoder::armWake(uint64_t seen) {
    std::lock_guard lock(_mutex);
    if (_version != seen) {
        return false;
    }
    _wakeArmed = true;
    return true;
}

VideoDecoder::Phase VideoDecoder::phase() const {
    std::lock_guard lock(_mutex);
    return _phase;
}

Error VideoDecoder::error() const {
    std::lock_guard lock(_mutex);
    return _error;
}

VideoMetaData VideoDecoder::metaData() const {
    std::lock_guard lock(_mutex);
    return _meta;
}

size_t VideoDecoder::queuedFrames() const {
    std::lock_guard lock(_mutex);
    return _frames.size();
}

std::shared_ptr<const VideoFrame> VideoDecoder::peekFrame() const {
    std::lock_guard lock(_mutex);
    return _frames.empty() ? nullptr : _frames.front();
}

std::shared_ptr<const VideoFrame> VideoDecoder::popFrame() {
    std::shared_ptr<const VideoFrame> front;
    {
        std::lock_guard lock(_mutex);
        if (_frames.empty()) {
            return nullptr;
        }
        front = std::move(_frames.front());
        _frames.pop_front();
    }
    _workerCv.notify_one();
    return front;
}

bool VideoDecoder::endOfStream() const {
    std::lock_guard lock(_mutex);
    return _ended;
}

int64_t VideoDecoder::endMicros() const {
    std::lock_guard lock(_mutex);
    return _endMicros;
}

std::string VideoDecoder::endProblem() const {
    std::lock_guard lock(_mutex);
    return _endProblem;
}

void VideoDecoder::seek(int64_t micros) {
    {
        std::lock_guard lock(_mutex);
        ++_generation;
        _seekPending = true;
        _seekMicros = std::max<int64_t>(0, micros);
        _frames.clear();
        _ended = false;
        _endProblem.clear();
        ++_version;
        // Under the decoder's lock, so no sound of the new generation can come before the reset.
        _ring->reset(_generation);
    }
    _workerCv.notify_all();
}

Result<VideoMetaData> VideoDecoder::Worker::open() {
    if (owner._path.empty()) {
        return Error{"not-found", "no video file given"};
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        return Error{"io", "out of memory"};
    }
    raw->interrupt_callback.callback = &interrupted;
    raw->interrupt_callback.opaque = &owner._stop;
    AVDictionary* options = nullptr;
    // Local files only, whatever the name holds, and only the decoders this player needs.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "codec_whitelist", "h264,mpeg4,aac,aac_fixed,mp3float,mp3", 0);
    std::string url = "file:" + owner._path;
    int code = avformat_open_input(&raw, url.c_str(), av_find_input_format("mp4"), &options);
    av_dict_free(&options);
    if (code < 0) {
        if (code == AVERROR(ENOENT)) {
            return Error{"not-found", "no video at " + owner._path};
        }
        return Error{"corrupt", owner._path + ": " + errorText(code) + takeLastLogLine()};
    }
    format.reset(raw);

    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        AVMediaType type = stream->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && videoIndex < 0 &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            videoIndex = static_cast<int>(i);
        } else if (type == AVMEDIA_TYPE_AUDIO && audioIndex < 0) {
            audioIndex = static_cast<int>(i);
        }
    }
    if (videoIndex < 0) {
        return Error{"unsupported", owner._path + " holds no picture"};
    }
    AVStream* stream = format->streams[videoIndex];
    const AVCodecParameters* params = stream->codecpar;
    if (!isVideoCodec(params->codec_id)) {
        return Error{"unsupported", "pictures coded as " + std::string(avcodec_get_name(params->codec_id))};
    }
    // A size of 0 is not known until the first picture (MPEG-4 part 2 tells it only there);
    // the decoder's own bound on pixels then guards the first allocation.
    if (params->width > kMaxWidth || params->height > kMaxHeight ||
        static_cast<int64_t>(params->width) * params->height > kMaxPixels) {
        return Error{"too-large",
                     "pictures of " + std::to_string(params->width) + " x " + std::to_string(params->height)};
    }
    double duration = 0;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        duration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    if (!std::isfinite(duration) || duration > kMaxDurationSeconds) {
        return Error{"too-long", owner._path + " lasts " + std::to_string(duration) + " s"};
    }

    std::string why;
    video = openDecoder(stream, why, kMaxPixels);
    if (!video) {
        return Error{"corrupt", "cannot decode the pictures: " + why};
    }
    if (audioIndex >= 0) {
        const AVStream* sound = format->streams[audioIndex];
        if (isAudioCodec(sound->codecpar->codec_id)) {
            audio = openDecoder(sound, why);
        }
        if (!audio) {
            // The pictures can still play, without sound.
            audioIndex = -1;
        }
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != videoIndex && static_cast<int>(i) != audioIndex) {
            format->streams[i]->discard = AVDISCARD_ALL;
        }
    }

    startMicros = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    double rate = av_q2d(av_guess_frame_rate(format.get(), stream, nullptr));
    if (!std::isfinite(rate) || rate < 1 || rate > 240) {
        rate = 25;
    }
    frameInterval = static_cast<int64_t>(std::llround(1e6 / rate));
    meta = VideoMetaData{params->width, params->height, duration, rate, audio != nullptr};
    while (meta.width <= 0 && problem.empty() && !owner._stop.load()) {
        if (!videoPackets.empty()) {
            decodeVideoPacket();
        } else if (!demuxDone) {
            readPacket();
        } else if (!videoFlushed) {
            flushVideo();
        } else {
            break;
        }
    }
    if (meta.width <= 0) {
        return Error{"corrupt", owner._path + ": " + (problem.empty() ? "no picture in the file" : problem)};
    }
    return meta;
}

int64_t VideoDecoder::Worker::micros(int64_t timestamp, AVRational timeBase) const {
    return av_rescale_q(timestamp, timeBase, AV_TIME_BASE_Q) - startMicros;
}

void VideoDecoder::Worker::decodeLoop() {
    while (!owner._stop.load()) {
        if (takeSeek()) {
            continue;
        }
        bool needFrames = !videoFlushed && owner.queuedFrames() < kQueuedFrames;
        bool wantAudio = owner._audioWanted.exchange(false);
        bool needAudio = audio && !demuxDone && (wantAudio || owner._ring->buffered() < kAudioAheadFrames);
        if (needFrames && !videoPackets.empty()) {
            decodeVideoPacket();
        } else if ((needFrames || needAudio) && !demuxDone && (needFrames || packetBytes < kMaxPacketBytes)) {
            readPacket();
        } else if (needFrames && demuxDone) {
            flushVideo();
        } else if (demuxDone && videoFlushed && !audioFlushed) {
            flushAudio();
        } else if (demuxDone && videoFlushed && audioFlushed && !endPublished) {
            finish();
        } else {
            waitForWork();
        }
    }
}

bool VideoDecoder::Worker::takeSeek() {
    int64_t target = 0;
    {
        std::lock_guard lock(owner._mutex);
        if (!owner._seekPending) {
            return false;
        }
        owner._seekPending = false;
        target = owner._seekMicros;
        generation = owner._generation;
    }
    if (av_seek_frame(format.get(), -1, target + startMicros, AVSEEK_FLAG_BACKWARD) < 0) {
        av_seek_frame(format.get(), -1, startMicros, AVSEEK_FLAG_BACKWARD);
    }
    avcodec_flush_buffers(video.get());
    if (audio) {
        avcodec_flush_buffers(audio.get());
    }
    videoPackets.clear();
    packetBytes = 0;
    demuxDone = videoFlushed = audioFlushed = endPublished = false;
    problem.clear();
    discardBefore = target;
    audioNext = framesFromMicros(target);
    videoEnd = 0;
    return true;
}

void VideoDecoder::Worker::waitForWork() {
    std::unique_lock lock(owner._mutex);
    owner._workerCv.wait_for(lock, std::chrono::milliseconds(20), [&] {
        return owner._stop.load() || owner._seekPending || owner._audioWanted.load() ||
               (!videoFlushed && owner._frames.size() < kQueuedFrames);
    });
}

void VideoDecoder::Worker::readPacket() {
    int code = av_read_frame(format.get(), packet.get());
    if (code < 0) {
        demuxDone = true;
        if (code != AVERROR_EOF && !owner._stop.load()) {
            problem = errorText(code) + takeLastLogLine();
        }
        return;
    }
    if (packet->stream_index == videoIndex) {
        PacketPtr queued(av_packet_alloc());
        av_packet_move_ref(queued.get(), packet.get());
        packetBytes += queued->size;
        videoPackets.push_back(std::move(queued));
    } else if (packet->stream_index == audioIndex) {
        decodeAudioPacket(packet.get());
    }
    av_packet_unref(packet.get());
}

void VideoDecoder::Worker::decodeVideoPacket() {
    PacketPtr next = std::move(videoPackets.front());
    videoPackets.pop_front();
    packetBytes -= next->size;
    if (avcodec_send_packet(video.get(), next.get()) < 0) {
        ++errors;
    }
    receiveVideoFrames();
    if (pictures == 0 && errors > kMaxErrorsWithoutPicture) {
        problem = "the pictures cannot be decoded";
        demuxDone = true;
        videoPackets.clear();
    }
}

void VideoDecoder::Worker::receiveVideoFrames() {
    int code = 0;
    while ((code = avcodec_receive_frame(video.get(), frame.get())) >= 0) {
        handleVideoFrame();
        av_frame_unref(frame.get());
    }
    if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) {
        ++errors;
    }
}

void VideoDecoder::Worker::handleVideoFrame() {
    if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxWidth || frame->height > kMaxHeight ||
        static_cast<int64_t>(frame->width) * frame->height > kMaxPixels) {
        problem = "a picture of an unsupported size";
        demuxDone = true;
        videoPackets.clear();
        return;
    }
    if (meta.width <= 0) {
        meta.width = frame->width;
        meta.height = frame->height;
    }
    const AVRational timeBase = format->streams[videoIndex]->time_base;
    int64_t timestamp = frame->best_effort_timestamp;
    int64_t time = timestamp != AV_NOPTS_VALUE ? micros(timestamp, timeBase) : videoEnd;
    int64_t duration =
        frame->pkt_duration > 0 ? av_rescale_q(frame->pkt_duration, timeBase, AV_TIME_BASE_Q) : 0;
    if (duration <= 0) {
        duration = frameInterval;
    }
    videoEnd = std::max(videoEnd, time + duration);
    // After a seek, the pictures before the one showing at the target are decoded, not shown.
    if (time + duration <= discardBefore) {
        return;
    }
    std::shared_ptr<VideoFrame> picture = convert(frame.get());
    if (!picture) {
        problem = "out of memory for a picture";
        demuxDone = true;
        return;
    }
    ++pictures;
    picture->timeMicros = time;
    picture->durationMicros = duration;
    owner.pushFrame(std::move(picture), generation);
}

std::shared_ptr<VideoFrame> VideoDecoder::Worker::convert(const AVFrame* source) {
    const int width = source->width;
    const int height = source->height;
    SwsContext* previous = scaler.get();
    scaler.reset(sws_getCachedContext(scaler.release(), width, height,
                                      static_cast<AVPixelFormat>(source->format), width, height,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) {
        return nullptr;
    }
    int matrix = source->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    int fullRange = source->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    // Setting the colour space rebuilds the converter's tables: only when it changes.
    if (scaler.get() != previous || matrix != scalerMatrix || fullRange != scalerFullRange) {
        sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(matrix), fullRange,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        scalerMatrix = matrix;
        scalerFullRange = fullRange;
    }
    std::shared_ptr<VideoFrame> picture = VideoFrame::create(width, height);
    if (!picture) {
        return nullptr;
    }
    uint8_t* planes[4] = {picture->data(), nullptr, nullptr, nullptr};
    int strides[4] = {picture->stride(), 0, 0, 0};
    sws_scale(scaler.get(), source->data, source->linesize, 0, height, planes, strides);
    return picture;
}

void VideoDecoder::Worker::decodeAudioPacket(const AVPacket* source) {
    if (avcodec_send_packet(audio.get(), source) < 0) {
        return;
    }
    while (avcodec_receive_frame(audio.get(), frame.get()) >= 0) {
        handleAudioFrame();
        av_frame_unref(frame.get());
    }
}

bool VideoDecoder::Worker::ensureResampler(const AVFrame* source) {
    if (resampler && source->sample_rate == resamplerRate && source->format == resamplerFormat &&
        av_channel_layout_compare(&source->ch_layout, &resamplerLayout) == 0) {
        return true;
    }
    if (source->sample_rate < 8000 || source->sample_rate > 192000 || source->ch_layout.nb_channels < 1 ||
        source->ch_layout.nb_channels > 8) {
        return false;
    }
    // Mono stays mono here and goes to both sides at full level afterwards, as a mono sound
    // does in the mixer; the converter would lower it by 3 dB.
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, source->ch_layout.nb_channels == 1 ? 1 : 2);
    SwrContext* raw = nullptr;
    int code =
        swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, kMixerSampleRate,
                            const_cast<AVChannelLayout*>(&source->ch_layout),
                            static_cast<AVSampleFormat>(source->format), source->sample_rate, 0, nullptr);
    resampler.reset(raw);
    if (code < 0 || swr_init(resampler.get()) < 0) {
        resampler.reset();
        return false;
    }
    resamplerRate = source->sample_rate;
    resamplerFormat = source->format;
    av_channel_layout_uninit(&resamplerLayout);
    av_channel_layout_copy(&resamplerLayout, &source->ch_layout);
    return true;
}

void VideoDecoder::Worker::handleAudioFrame() {
    if (!ensureResampler(frame.get())) {
        return;
    }
    int capacity = swr_get_out_samples(resampler.get(), frame->nb_samples);
    if (capacity <= 0) {
        return;
    }
    audioOut.resize(static_cast<size_t>(capacity) * kMixerChannels);
    auto* target = reinterpret_cast<uint8_t*>(audioOut.data());
    int made = swr_convert(resampler.get(), &target, capacity,
                           const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (made <= 0) {
        return;
    }
    if (resamplerLayout.nb_channels == 1) {
        for (int i = made - 1; i >= 0; --i) {
            audioOut[2 * i] = audioOut[2 * i + 1] = audioOut[i];
        }
    }
    int64_t at = audioNext;
    if (frame->pts != AV_NOPTS_VALUE) {
        at = framesFromMicros(micros(frame->pts, format->streams[audioIndex]->time_base));
    }
    int64_t skip = 0;
    if (at - audioNext > kDriftFrames) {
        // A gap in the sound: silence keeps what follows in step with the pictures.
        int64_t gap = std::min<int64_t>(at - audioNext, 2 * kMixerSampleRate);
        owner._ring->pushSilence(gap, generation);
        audioNext += gap;
    } else if (audioNext - at > kDriftFrames) {
        // Sound from before where the stream stands (a seek's target, or an overlap).
        skip = std::min<int64_t>(audioNext - at, made);
    }
    owner._ring->push(audioOut.data() + skip * kMixerChannels, made - skip, generation);
    audioNext += made - skip;
}

void VideoDecoder::Worker::flushVideo() {
    avcodec_send_packet(video.get(), nullptr);
    receiveVideoFrames();
    videoFlushed = true;
}

void VideoDecoder::Worker::flushAudio() {
    if (audio) {
        avcodec_send_packet(audio.get(), nullptr);
        while (avcodec_receive_frame(audio.get(), frame.get()) >= 0) {
            handleAudioFrame();
            av_frame_unref(frame.get());
        }
    }
    owner._ring->markEnd(generation);
    audioFlushed = true;
}

void VideoDecoder::Worker::finish() {
    int64_t end = std::max(videoEnd, audio ? microsFromFrames(audioNext) : 0);
    // A file cut short may still read to its end without an error: its index says how long
    // it should have lasted.
    auto expected = static_cast<int64_t>(meta.duration * 1e6);
    if (problem.empty() && expected > 0 && discardBefore < end &&
        end < expected - std::max<int64_t>(500000, expected / 10)) {
        problem = "the file ends early" + takeLastLogLine();
    }
    owner.publishEnd(generation, end, problem);
    endPublished = true;
}

}  // namespace platform
