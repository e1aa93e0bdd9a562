/*
 * Feeds whole files, damaged data and oversized input to the audio decoder. A good input gives
 * samples whose length and loudness are checked, and a bad one gives an error whose code names the
 * reason. The helpers build the damaged inputs from the sample files or from a seeded generator,
 * so the data is the same on each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/Sound.h"

namespace platform::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes fileBytes(const std::string& name) {
    return readBytes(samplePath(name));
}

// The seed fixes the sequence, so a failing case can be repeated. The cast keeps the low eight
// bits of each number.
Bytes randomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

// Takes the bytes by value, so the caller's copy stays whole. The new size is rounded down: 1050
// bytes at 0.01 leave 10.
Bytes firstPart(Bytes bytes, double fraction) {
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * fraction));
    return bytes;
}

TEST(AudioDecoder, DecodesTheMp3NarrationToTheLengthOfItsSource) {
    auto mp3 = AudioDecoder::decode(fileBytes("narration.mp3"), AudioDecoder::Accept::Mp3);
    auto wav = AudioDecoder::decode(fileBytes("narration.wav"), AudioDecoder::Accept::Mp3OrWav);
    ASSERT_TRUE(mp3) << mp3.error().describe();
    ASSERT_TRUE(wav) << wav.error().describe();
    EXPECT_EQ((*mp3)->channels, 1);
    EXPECT_GT((*mp3)->lengthMs(), 2000.0);
    // The encoder's delay and padding are taken off again.
    EXPECT_NEAR((*mp3)->lengthMs(), (*wav)->lengthMs(), 30.0);
    float peak = 0;
    for (float s : (*mp3)->samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // The lower bound rules out silence. The upper one leaves room above 1.0, since lossy coding
    // can overshoot the full scale of the source.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.5f);
}

TEST(AudioDecoder, BadDataGivesAnErrorAndNoSound) {
    const Bytes mp3 = fileBytes("narration.mp3");
    const Bytes wav = fileBytes("narration.wav");
    const std::string text = "ID3 this is not a sound at all";
    struct Case {
        const char* name;
        Bytes bytes;
        AudioDecoder::Accept accept;
        const char* code;
    } cases[] = {
        {"empty", {}, AudioDecoder::Accept::Mp3, "empty"},
        {"random", randomBytes(8192, 7), AudioDecoder::Accept::Mp3, "not-audio"},
        {"random with a frame sync",
         [] {
             Bytes b = randomBytes(8192, 9);
             // These two bytes look like the start of an MP3 frame header, so the decoder finds a
             // frame to try and has to reject the noise behind it.
             b[0] = 0xFF;
             b[1] = 0xFB;
             return b;
         }(),
         AudioDecoder::Accept::Mp3, "not-audio"},
        {"text", Bytes(text.begin(), text.end()), AudioDecoder::Accept::Mp3OrWav, "not-audio"},
        {"cut in half", firstPart(mp3, 0.5), AudioDecoder::Accept::Mp3, "truncated"},
        {"header only", firstPart(mp3, 0.01), AudioDecoder::Accept::Mp3, "not-audio"},
        {"WAV where MP3 is wanted", wav, AudioDecoder::Accept::Mp3, "not-audio"},
    };
    // The code depends on how much survives: half of the MP3 is recognised and reported as
    // "truncated", while one hundredth of it is too little to count as audio. A valid WAV is also
    // "not-audio" when MP3 alone is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = AudioDecoder::decode(c.bytes, c.accept);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().code, c.code) << decoded.error().describe();
    }
}

TEST(AudioDecoder, RefusesInputsPastItsBounds) {
    // One byte over the limit, and all zeros. The answer is "too-large" rather than "not-audio",
    // so the size is what decides here.
    Bytes huge(AudioDecoder::kMaxInputBytes + 1, 0);
    auto tooBig = AudioDecoder::decode(huge, AudioDecoder::Accept::Mp3);
    ASSERT_FALSE(tooBig);
    EXPECT_EQ(tooBig.error().code, "too-large");
}

TEST(AudioDecoder, SoundFilesReadFromDiskOrFailCleanly) {
    auto wav = Sound::fromFile(samplePath("narration.wav"));
    ASSERT_TRUE(wav) << wav.error().describe();
    EXPECT_GT(wav->length(), 2000.0);
    auto missing = Sound::fromFile(samplePath("no-such-file.mp3"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, "not-found");
}

}  // namespace
}  // namespace platform::testing
