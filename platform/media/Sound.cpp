#include "platform/media/Sound.h"

#include <cmath>
#include <fstream>

#include "platform/core/TraceLog.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SoundVoice.h"

namespace platform {
namespace {

Result<Sound> toSound(Result<std::shared_ptr<const PcmBuffer>> decoded) {
    if (!decoded) {
        trace("media: a sound cannot be decoded: " + decoded.error().describe());
        return decoded.error();
    }
    return Sound(std::move(decoded).value());
}

}  // namespace

Result<Sound> Sound::fromMp3(std::span<const uint8_t> bytes) {
    return toSound(AudioDecoder::decode(bytes, AudioDecoder::Accept::Mp3));
}

Result<Sound> Sound::fromAsset(std::span<const uint8_t> bytes) {
    return toSound(AudioDecoder::decode(bytes, AudioDecoder::Accept::Mp3OrWav));
}

Result<Sound> Sound::fromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        trace("media: no sound file at " + path);
        return Error{"not-found", "cannot open " + path};
    }
    std::streamoff size = file.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > AudioDecoder::kMaxInputBytes) {
        return Error{"too-large", path + " is too large for a sound"};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return Error{"io", "cannot read " + path};
    }
    return fromAsset(bytes);
}

Sound Sound::fromSamples(std::vector<float> samples, int channels) {
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = channels == 2 ? 2 : 1;
    pcm->samples = std::move(samples);
    pcm->samples.resize(static_cast<size_t>(pcm->frames()) * pcm->channels);
    return Sound(std::move(pcm));
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, const SoundTransform& transform,
                                          AudioMixer* mixer) const {
    if (!mixer) {
        mixer = AudioMixer::current();
    }
    if (!mixer) {
        trace("media: no audio mixer: a sound cannot play");
        return nullptr;
    }
    const int64_t total = _pcm ? _pcm->frames() : 0;
    double startFrames = std::isfinite(startMs) ? startMs * kMixerSampleRate / 1000.0 : 0.0;
    int64_t start = static_cast<int64_t>(std::clamp(startFrames, 0.0, static_cast<double>(total)));
    if (start >= total) {
        return SoundChannel::completingAtOnce(*mixer, length(), transform);
    }
    auto voice = std::make_shared<SoundVoice>(_pcm, start, std::max(1, loops));
    voice->setTransform(transform);
    auto channel = std::make_shared<SoundChannel>(*mixer, voice, transform);
    std::weak_ptr<SoundChannel> weak = channel;
    voice->onEnded = [weak] {
        if (auto alive = weak.lock()) {
            alive->dispatchEvent(Event::SOUND_COMPLETE);
        }
    };
    if (!mixer->add(voice)) {
        trace("media: no sound channel free");
        return nullptr;
    }
    return channel;
}

}  // namespace platform
