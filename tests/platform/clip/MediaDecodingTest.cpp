/*
 * Runs the media sniffer and the GIF decoder over small files from the test data directory and
 * over byte strings written inline. The sniffer tests expect a kind from any bytes and a picture
 * size from an image header. The decoder tests expect exact frames from good files, and an error
 * code from bad files or exceeded limits. Inputs are read whole into vectors, which some tests cut
 * or patch in memory, so the files on disk stay unchanged.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/clip/GifDecoder.h"
#include "platform/clip/MediaSniffer.h"

namespace platform {
namespace {

// A file that cannot be opened gives an empty vector, not an error, so a missing data file shows
// up as a failed expectation in the test that reads it.
std::vector<uint8_t> bytesOf(const std::string& name) {
    std::ifstream in(std::string(ROADCODE_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> bytesOfText(std::string_view text) {
    return {text.begin(), text.end()};
}

// A byte order mark, white space and a comment may precede the svg element. Four bytes of a GIF
// signature are too few, and empty input is Unknown.
TEST(MediaSniffer, KindComesFromTheBytesAlone) {
    const struct {
        std::vector<uint8_t> bytes;
        MediaKind kind;
    } cases[] = {
        {bytesOf("pixel.png"), MediaKind::Png},
        {bytesOf("photo.jpg"), MediaKind::Jpeg},
        {bytesOf("anim.gif"), MediaKind::AnimatedGif},
        {bytesOf("example.svg"), MediaKind::ClipDocument},
        {bytesOfText("\xEF\xBB\xBF \n<!-- made by hand --><svg/>"), MediaKind::ClipDocument},
        {bytesOfText("<html><body>not a clip</body></html>"), MediaKind::Unknown},
        {bytesOfText("GIF8"), MediaKind::Unknown},
        {{}, MediaKind::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MediaSniffer::sniff(c.bytes), c.kind) << mediaKindName(c.kind);
    }
}

TEST(MediaSniffer, PictureSizeFromTheHeader) {
    auto png = MediaSniffer::pictureSize(bytesOf("pixel.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    auto jpeg = MediaSniffer::pictureSize(bytesOf("photo.jpg"));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 4);
    EXPECT_EQ(jpeg->height, 3);
    auto truncated = bytesOf("photo.jpg");
    truncated.resize(20);
    EXPECT_FALSE(MediaSniffer::pictureSize(truncated));
}

TEST(GifDecoder, FramesDelaysAndLoopCount) {
    auto gif = GifDecoder::decode(bytesOf("anim.gif"));
    ASSERT_TRUE(gif.ok()) << gif.error().describe();
    EXPECT_EQ(gif->width, 4);
    EXPECT_EQ(gif->height, 3);
    EXPECT_EQ(gif->loops, 2);
    // The loop below indexes three frames, so a wrong count has to end the test here.
    ASSERT_EQ(gif->frames.size(), 3u);
    const int delays[] = {100, 200, 300};
    const uint8_t colours[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(gif->frames[i].delayMs, delays[i]);
        const uint8_t* p = gif->frames[i].rgba.data();
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}),
                  (std::vector<int>{colours[i][0], colours[i][1], colours[i][2], 255}));
    }
    // Without a loop block the file plays once; a zero delay shows for 100 ms.
    auto still = GifDecoder::decode(bytesOf("still.gif"));
    ASSERT_TRUE(still.ok());
    EXPECT_EQ(still->loops, -1);
    EXPECT_EQ(still->frames[0].delayMs, 100);
}

TEST(GifDecoder, BadFilesAndLimits) {
    auto truncated = bytesOf("anim.gif");
    truncated.resize(truncated.size() - 12);
    auto corrupt = bytesOf("anim.gif");
    corrupt[6] = 0;  // canvas width 0
    // The width is a 16-bit number with its low byte first, so the high byte is cleared too.
    corrupt[7] = 0;
    GifLimits twoFrames;
    // The animation has 3 frames, one more than this.
    twoFrames.maxFrames = 2;
    GifLimits narrow;
    // The 4 x 3 canvas breaks this limit by its width alone.
    narrow.maxSide = 3;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        GifLimits limits;
        const char* code;
    } cases[] = {
        {"truncated", truncated, {}, "corrupt"},
        {"zero canvas", corrupt, {}, "too-large"},
        {"not a gif", bytesOf("pixel.png"), {}, "corrupt"},
        {"frames", bytesOf("anim.gif"), twoFrames, "too-large"},
        {"size", bytesOf("anim.gif"), narrow, "too-large"},
    };
    for (const auto& c : cases) {
        auto gif = GifDecoder::decode(c.bytes, c.limits);
        // Fatal, because the next line reads an error that exists only on failure.
        ASSERT_FALSE(gif.ok()) << c.what;
        EXPECT_EQ(gif.error().code, c.code) << c.what << ": " << gif.error().describe();
    }
}

}  // namespace
}  // namespace platform
