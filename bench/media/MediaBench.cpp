#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioRing.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundDecoder.h"
#include "platform/media/VideoDecoder.h"

namespace platform {
namespace {

std::string samplePath(const std::string& name) {
    return std::string(ROADCODE_MEDIA_SAMPLES) + "/" + name;
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A whole 20 s narration from MP3 to mixer samples, as a pack's voice-over is on loading.
void decodeNarration(benchmark::State& state) {
    const std::vector<uint8_t> bytes = readBytes(samplePath("narration-20s.mp3"));
    double lengthMs = 0;
    for (auto _ : state) {
        auto decoded = AudioDecoder::decode(bytes, AudioDecoder::Accept::Mp3);
        if (!decoded) {
            state.SkipWithError(decoded.error().describe().c_str());
            return;
        }
        lengthMs = (*decoded)->lengthMs();
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["sound_ms"] = lengthMs;
}
BENCHMARK(decodeNarration)->Unit(benchmark::kMillisecond);

// The same narration through the FFmpeg command line: decoded and resampled to 44,100 Hz
// 32-bit floats like ours, written to /dev/null (ours stays in memory); process start included.
void decodeNarrationFfmpegCommandLine(benchmark::State& state) {
    const std::string command =
        "ffmpeg -nostdin -v error -i " + samplePath("narration-20s.mp3") + " -f f32le -ar 44100 -y /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
}
BENCHMARK(decodeNarrationFfmpegCommandLine)->Unit(benchmark::kMillisecond);

// The loop's share of an asynchronous decode of the 20 s narration: the call that hands the
// bytes to the pool and the delivery of the Sound. The iteration time is that loop time only;
// decode_ms is the whole time from the call to the delivery.
void decodeNarrationOffTheLoop(benchmark::State& state) {
    EventLoop loop(std::make_unique<VirtualClock>());
    setMainLoop(&loop);
    auto bytes = std::make_shared<const std::vector<uint8_t>>(readBytes(samplePath("narration-20s.mp3")));
    SoundDecoder decoder;
    double wholeSeconds = 0;
    std::vector<double> loopTimes;
    for (auto _ : state) {
        bool delivered = false;
        // Kept past the timed part: the player holds its sound, so the samples are freed later.
        Sound kept;
        auto start = std::chrono::steady_clock::now();
        decoder.decode(bytes, [&](Result<Sound> sound) {
            delivered = sound.ok();
            if (delivered) {
                kept = *sound;
            }
        });
        auto called = std::chrono::steady_clock::now();
        while (loop.postBox()->empty()) {
            loop.postBox()->waitFor(1000);
        }
        auto posted = std::chrono::steady_clock::now();
        loop.drainPosted();
        auto done = std::chrono::steady_clock::now();
        if (!delivered) {
            state.SkipWithError("no sound delivered");
            break;
        }
        double loopSeconds = std::chrono::duration<double>((called - start) + (done - posted)).count();
        state.SetIterationTime(loopSeconds);
        loopTimes.push_back(loopSeconds);
        wholeSeconds += std::chrono::duration<double>(done - start).count();
    }
    // The median, as a loaded machine's stalls land on a few turns.
    if (!loopTimes.empty()) {
        std::nth_element(loopTimes.begin(), loopTimes.begin() + loopTimes.size() / 2, loopTimes.end());
        state.counters["median_loop_us"] = loopTimes[loopTimes.size() / 2] * 1e6;
    }
    state.counters["decode_ms"] =
        wholeSeconds * 1000.0 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    setMainLoop(nullptr);
}
BENCHMARK(decodeNarrationOffTheLoop)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

// Every picture of a 1280 x 550 MP4, decoded and converted to ARGB32 on the decoder's one
// thread; frame_ms is the time per picture.
void decodeWideVideo(benchmark::State& state) {
    const std::string path = samplePath("wide.mp4");
    int64_t pictures = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto ring = std::make_shared<AudioRing>(false);
        VideoDecoder decoder(path, ring, nullptr);
        auto start = std::chrono::steady_clock::now();
        decoder.start();
        for (;;) {
            uint64_t seen = decoder.version();
            if (decoder.phase() == VideoDecoder::Phase::Failed) {
                state.SkipWithError(decoder.error().describe().c_str());
                return;
            }
            while (auto frame = decoder.popFrame()) {
                benchmark::DoNotOptimize(frame->data());
                ++pictures;
            }
            if (decoder.endOfStream() && decoder.queuedFrames() == 0) {
                break;
            }
            decoder.waitForChange(seen, 1000);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        decoder.stop();
    }
    state.counters["frames"] = static_cast<double>(pictures) / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = pictures > 0 ? seconds * 1000.0 / static_cast<double>(pictures) : 0;
}
BENCHMARK(decodeWideVideo)->Unit(benchmark::kMillisecond)->Iterations(5);

// The audio callback's work for one 10 ms block with four channels playing.
void mixFourChannels(benchmark::State& state) {
    EventLoop loop(std::make_unique<VirtualClock>());
    AudioMixer mixer(loop, std::make_unique<SilentAudioDevice>(loop));
    Sound narration = Sound::fromMp3(readBytes(samplePath("narration.mp3"))).valueOr(Sound());
    Sound stereo = Sound::fromSamples(std::vector<float>(2 * kMixerSampleRate * 2, 0.1f), 2);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < 4; ++i) {
        const Sound& sound = i % 2 ? stereo : narration;
        channels.push_back(sound.play(0, 1000000, SoundTransform{0.7, i * 0.3 - 0.5}, &mixer));
    }
    mixer.setVolume(0.8);
    std::vector<float> block(static_cast<size_t>(SilentAudioDevice::kBlockFrames) * kMixerChannels);
    for (auto _ : state) {
        mixer.render(block.data(), SilentAudioDevice::kBlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(mixFourChannels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
