// Sound files: arbitrary bytes through the decoder, as a pack's voice-over (MP3 only) and as an
// application asset (MP3 or WAV).
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/media/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    (void)platform::AudioDecoder::decode(bytes, platform::AudioDecoder::Accept::Mp3);
    (void)platform::AudioDecoder::decode(bytes, platform::AudioDecoder::Accept::Mp3OrWav);
    return 0;
}
