/*
 * Checks decoding that reports back through the main loop instead of from the call itself. A test
 * starts a decode with a handler, lets the loop settle, and then looks at what was delivered. The
 * fixture supplies the current loop and the mixer, and the results gather in one vector, so a
 * dropped result shows as a missing entry.
 */
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "platform/media/SoundDecoder.h"

namespace platform::testing {
namespace {

class SoundDecoderTest : public MediaFixture {
  protected:
    // Runs the loop until the pending work has landed, and fails if that does not happen within
    // the limit. The assertion leaves just this helper, so the test body goes on after a failure.
    void settle() {
        auto landed = loop.settle(10000);
        ASSERT_TRUE(landed.ok()) << landed.error().describe();
    }

    std::vector<uint8_t> narration = readBytes(samplePath("narration.mp3"));
    std::vector<Result<Sound>> delivered;
    // Kept as a member so that several decodes can share it. It writes into the fixture, which
    // outlives the decoders made inside a test.
    SoundDecoder::Done record = [this](Result<Sound> sound) { delivered.push_back(std::move(sound)); };
};

TEST_F(SoundDecoderTest, DeliversTheSoundOnTheLoopAfterTheCall) {
    auto direct = Sound::fromMp3(narration);
    ASSERT_TRUE(direct.ok());
    SoundDecoder decoder;
    ASSERT_TRUE(decoder.decode(narration, record));
    // Nothing may arrive inside decode, and the decoder stays busy until the loop has delivered.
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(decoder.busy());
    settle();
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_TRUE(delivered[0].ok());
    EXPECT_EQ(delivered[0]->length(), direct->length());
    EXPECT_FALSE(decoder.busy());
    EXPECT_TRUE(delivered[0]->play());
}

TEST_F(SoundDecoderTest, BadBytesArriveAsTheDecodersError) {
    SoundDecoder decoder;
    // Twelve bytes that open like a WAV file with no content behind. The failure comes through the
    // handler, like a sound would.
    decoder.decode(std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, record);
    settle();
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_FALSE(delivered[0].ok());
    EXPECT_EQ(delivered[0].error().code, "not-audio");
}

TEST_F(SoundDecoderTest, CancelReplaceOrDestroyDropsTheResultUnderWay) {
    {
        SoundDecoder destroyed;
        destroyed.decode(narration, record);
    }
    SoundDecoder cancelled;
    cancelled.decode(narration, record);
    cancelled.cancel();
    EXPECT_FALSE(cancelled.busy());
    SoundDecoder replaced;
    replaced.decode(std::vector<uint8_t>{1, 2, 3}, record);
    // The second decode displaces the first. Had the three bad bytes still been reported, there
    // would be two results, one of them an error.
    replaced.decode(narration, record);
    settle();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(delivered[0].ok());
}

TEST_F(SoundDecoderTest, TheHandlerMayStartTheNextDecode) {
    SoundDecoder decoder;
    decoder.decode(narration, [&](Result<Sound> first) {
        delivered.push_back(std::move(first));
        // Started from inside the handler, so the decoder must be ready for new work before it
        // calls out. One settle covers both decodes.
        decoder.decode(narration, record);
    });
    settle();
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(SoundDecoderTest, RefusedWithoutALoopToDeliverOn) {
    setMainLoop(nullptr);
    SoundDecoder decoder;
    EXPECT_FALSE(decoder.decode(narration, record));
    EXPECT_FALSE(decoder.busy());
}

}  // namespace
}  // namespace platform::testing
