#include "platform/media/AudioDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/media/Ffmpeg.h"
#include "platform/media/FfmpegLibrary.h"

namespace platform {
namespace {

using namespace ffmpeg;

constexpr int64_t kMaxFrames = static_cast<int64_t>(AudioDecoder::kMaxLengthMs / 1000.0 * kMixerSampleRate);
constexpr size_t kProbeBytes = 1u << 20;
constexpr int kIoBufferBytes = 32 * 1024;

// The bytes as FFmpeg reads them: a read position over memory that the caller keeps alive.
struct MemoryInput {
    std::span<const uint8_t> bytes;
    int64_t position = 0;

    static int read(void* opaque, uint8_t* buffer, int size) {
        auto* input = static_cast<MemoryInput*>(opaque);
        int64_t left = static_cast<int64_t>(input->bytes.size()) - input->position;
        if (left <= 0) {
            return AVERROR_EOF;
        }
        int count = static_cast<int>(std::min<int64_t>(left, size));
        std::memcpy(buffer, input->bytes.data() + input->position, static_cast<size_t>(count));
        input->position += count;
        return count;
    }

    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* input = static_cast<MemoryInput*>(opaque);
        const auto size = static_cast<int64_t>(input->bytes.size());
        if (whence == AVSEEK_SIZE) {
            return size;
        }
        int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                base = 0;
                break;
            case SEEK_CUR:
                base = input->position;
                break;
            case SEEK_END:
                base = size;
                break;
            default:
                return AVERROR(EINVAL);
        }
        int64_t target = base + offset;
        if (target < 0 || target > size) {
            return AVERROR(EINVAL);
        }
        input->position = target;
        return target;
    }
};

using Failure = Result<std::shared_ptr<const PcmBuffer>>;

// Which demuxer the bytes are for, by their content only, and whether it is one we take.
const AVInputFormat* probeFormat(std::span<const uint8_t> bytes, AudioDecoder::Accept accept) {
    size_t size = std::min(bytes.size(), kProbeBytes);
    std::vector<uint8_t> padded(size + AVPROBE_PADDING_SIZE, 0);
    std::memcpy(padded.data(), bytes.data(), size);
    AVProbeData probe{};
    probe.filename = "";
    probe.buf = padded.data();
    probe.buf_size = static_cast<int>(size);
    int score = 0;
    const AVInputFormat* format = av_probe_input_format3(&probe, 1, &score);
    if (!format || score < AVPROBE_SCORE_MAX / 4) {
        return nullptr;
    }
    std::string name = format->name;
    if (name == "mp3" || (accept == AudioDecoder::Accept::Mp3OrWav && name == "wav")) {
        return format;
    }
    return nullptr;
}

bool isAcceptedCodec(AVCodecID id, const AVInputFormat* format) {
    if (id == AV_CODEC_ID_MP3) {
        return true;
    }
    // Uncompressed samples, from a WAV file only.
    return std::string(format->name) == "wav" && id >= AV_CODEC_ID_PCM_S16LE && id < AV_CODEC_ID_ADPCM_IMA_QT;
}

// Turns decoded frames into interleaved floats at the mixer's rate, mono for a mono source and
// stereo otherwise, as the first frame decides; the converter is rebuilt when the input's layout
// or rate changes between frames.
class Converter {
  public:
    explicit Converter(PcmBuffer& pcm) : _pcm(pcm) {}
    ~Converter() { av_channel_layout_uninit(&_layout); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool add(const AVFrame* frame, std::string& why) {
        if (!ensure(frame, why)) {
            return false;
        }
        return convert(frame->extended_data, frame->nb_samples, why);
    }

    bool flush(std::string& why) { return !_resampler || convert(nullptr, 0, why); }

  private:
    bool ensure(const AVFrame* frame, std::string& why) {
        if (_resampler && frame->sample_rate == _rate && frame->format == _format &&
            av_channel_layout_compare(&frame->ch_layout, &_layout) == 0) {
            return true;
        }
        if (frame->sample_rate < 8000 || frame->sample_rate > 192000 || frame->ch_layout.nb_channels < 1 ||
            frame->ch_layout.nb_channels > 8) {
            why = "unsupported sample rate or channel count";
            return false;
        }
        if (!_resampler) {
            _pcm.channels = frame->ch_layout.nb_channels == 1 ? 1 : 2;
        } else if (!convert(nullptr, 0, why)) {
            return false;
        }
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, _pcm.channels);
        SwrContext* raw = nullptr;
        int code =
            swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, kMixerSampleRate,
                                const_cast<AVChannelLayout*>(&frame->ch_layout),
                                static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        _resampler.reset(raw);
        if (code < 0 || swr_init(_resampler.get()) < 0) {
            why = "cannot convert the samples";
            _resampler.reset();
            return false;
        }
        _rate = frame->sample_rate;
        _format = frame->format;
        av_channel_layout_uninit(&_layout);
        av_channel_layout_copy(&_layout, &frame->ch_layout);
        return true;
    }

    bool convert(uint8_t** input, int samples, std::string& why) {
        std::vector<float>& out = _pcm.samples;
        const int channels = _pcm.channels;
        int capacity = swr_get_out_samples(_resampler.get(), samples);
        if (capacity <= 0) {
            return true;
        }
        size_t used = out.size();
        out.resize(used + static_cast<size_t>(capacity) * channels);
        auto* target = reinterpret_cast<uint8_t*>(out.data() + used);
        int made =
            swr_convert(_resampler.get(), &target, capacity, const_cast<const uint8_t**>(input), samples);
        if (made < 0) {
            out.resize(used);
            why = "cannot convert the samples";
            return false;
        }
        out.resize(used + static_cast<size_t>(made) * channels);
        return true;
    }

    PcmBuffer& _pcm;
    ResamplerPtr _resampler;
    int _rate = 0;
    int _format = -1;
    AVChannelLayout _layout{};
};

}  // namespace

Result<std::shared_ptr<const PcmBuffer>> AudioDecoder::decode(std::span<const uint8_t> bytes, Accept accept) {
    if (Status loaded = FfmpegLibrary::load(); !loaded) {
        return loaded.error();
    }
    captureLog();
    takeLastLogLine();
    if (bytes.empty()) {
        return Failure::failure("empty", "no sound data");
    }
    if (bytes.size() > kMaxInputBytes) {
        return Failure::failure("too-large", std::to_string(bytes.size()) + " bytes of sound data");
    }
    const AVInputFormat* format = probeFormat(bytes, accept);
    if (!format) {
        return Failure::failure("not-audio", "the data is not a sound file of an accepted kind");
    }

    MemoryInput input{bytes, 0};
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    AvioPtr io(avio_alloc_context(ioBuffer, kIoBufferBytes, 0, &input, &MemoryInput::read, nullptr,
                                  &MemoryInput::seek));
    if (!io) {
        av_free(ioBuffer);
        return Failure::failure("corrupt", "out of memory");
    }
    AVFormatContext* rawFormat = avformat_alloc_context();
    rawFormat->pb = io.get();
    rawFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context itself.
    int code = avformat_open_input(&rawFormat, nullptr, format, nullptr);
    if (code < 0) {
        return Failure::failure("corrupt", errorText(code) + takeLastLogLine());
    }
    FormatPtr container(rawFormat);

    // The first sound stream; its rate and channels are checked on each decoded frame, since
    // an MP3 header tells them only once the first frame is read.
    int index = -1;
    for (unsigned i = 0; i < container->nb_streams && index < 0; ++i) {
        if (container->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            index = static_cast<int>(i);
        }
    }
    if (index < 0) {
        return Failure::failure("corrupt", "no sound in the data");
    }
    const AVStream* stream = container->streams[index];
    const AVCodecParameters* params = stream->codecpar;
    if (!isAcceptedCodec(params->codec_id, format)) {
        return Failure::failure("unsupported",
                                "sound coded as " + std::string(avcodec_get_name(params->codec_id)));
    }
    if (params->ch_layout.nb_channels > 8 || params->sample_rate > 192000) {
        return Failure::failure("unsupported", "unsupported sample rate or channel count");
    }
    double declaredMs = 0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        declaredMs = static_cast<double>(stream->duration) * av_q2d(stream->time_base) * 1000.0;
        if (declaredMs > kMaxLengthMs) {
            return Failure::failure("too-long",
                                    "the sound lasts " + std::to_string(declaredMs / 1000) + " s");
        }
    }
    std::string why;
    CodecPtr decoder = openDecoder(stream, why);
    if (!decoder) {
        return Failure::failure("corrupt", why);
    }

    auto pcm = std::make_shared<PcmBuffer>();
    if (declaredMs > 0) {
        pcm->samples.reserve(static_cast<size_t>(declaredMs / 1000.0 * kMixerSampleRate * 1.01 + 4096) * 2);
    }
    Converter converter(*pcm);
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    int packets = 0;
    int badPackets = 0;
    bool draining = false;
    const size_t maxSamples = static_cast<size_t>(kMaxFrames) * 2;

    while (true) {
        if (!draining) {
            code = av_read_frame(container.get(), packet.get());
            if (code == AVERROR_EOF || code < 0) {
                draining = true;
                badPackets += code == AVERROR_EOF ? 0 : 1;
                avcodec_send_packet(decoder.get(), nullptr);
            } else {
                bool ours = packet->stream_index == index;
                if (ours) {
                    ++packets;
                    if (avcodec_send_packet(decoder.get(), packet.get()) < 0) {
                        ++badPackets;
                    }
                }
                av_packet_unref(packet.get());
                if (!ours) {
                    continue;
                }
            }
        }
        while ((code = avcodec_receive_frame(decoder.get(), frame.get())) >= 0) {
            bool converted = converter.add(frame.get(), why);
            av_frame_unref(frame.get());
            if (!converted) {
                return Failure::failure("unsupported", why);
            }
            if (pcm->samples.size() > maxSamples) {
                return Failure::failure("too-long", "the sound lasts more than the longest accepted");
            }
        }
        if (code == AVERROR_EOF) {
            break;
        }
        if (code != AVERROR(EAGAIN)) {
            ++badPackets;
        }
        // A drained decoder that neither ends nor gives frames has nothing more to say.
        if (draining && (code == AVERROR(EAGAIN) || badPackets > packets + 16)) {
            break;
        }
    }
    if (!converter.flush(why)) {
        return Failure::failure("corrupt", why);
    }
    if (pcm->frames() == 0 || badPackets * 4 > std::max(packets, 1)) {
        return Failure::failure("corrupt", "the sound data cannot be decoded" + takeLastLogLine());
    }
    // The header of an MP3 made by a normal encoder counts its frames: much less than that
    // means the file was cut.
    if (declaredMs > 0 && pcm->lengthMs() < declaredMs - std::max(100.0, declaredMs * 0.02)) {
        return Failure::failure("truncated", "the sound stops at " + std::to_string(pcm->lengthMs()) +
                                                 " ms of " + std::to_string(declaredMs) + " ms");
    }
    if (pcm->samples.capacity() > pcm->samples.size() + pcm->samples.size() / 4) {
        pcm->samples.shrink_to_fit();
    }
    return std::shared_ptr<const PcmBuffer>(std::move(pcm));
}

}  // namespace platform
