// Videos: arbitrary bytes written to a file, as the question media loader writes a pack's video,
// then opened by the decoder and played to the end, every picture and the sound taken.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioRing.h"
#include "platform/media/VideoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/roadcode-fuzz-mp4-" + std::to_string(::getpid()) + ".mp4";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto ring = std::make_shared<platform::AudioRing>(false);
    platform::VideoDecoder decoder(path, ring, [] {});
    decoder.start();
    std::vector<float> sound(2 * 4096);
    // Bounded: a file that neither ends nor fails within these turns is simply left.
    for (int turn = 0; turn < 400; ++turn) {
        const uint64_t seen = decoder.version();
        if (decoder.phase() == platform::VideoDecoder::Phase::Failed) {
            break;
        }
        while (decoder.popFrame()) {
        }
        ring->read(sound.data(), 4096);
        if (decoder.phase() == platform::VideoDecoder::Phase::Ready && decoder.endOfStream() &&
            decoder.queuedFrames() == 0) {
            break;
        }
        decoder.waitForChange(seen, 20);
    }
    decoder.stop();
    return 0;
}
