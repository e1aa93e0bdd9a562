/*
 * Checks how assets are loaded and how a symbol's sound actions reach an audio player. The
 * registry tests read a fixture folder and look up raw bytes by name; the library tests build
 * symbols from a folder or from an inline document. Creating a clip runs its first frame's
 * actions, so sounds start before createAs returns. The player and the current mixer are set
 * through static calls and refer to locals of a test, so each test that sets one clears it before
 * it ends.
 */
#include <gtest/gtest.h>

#include "platform/clip/AssetRegistry.h"
#include "platform/clip/ClipSounds.h"
#include "platform/clip/Library.h"
#include "platform/clip/MediaSniffer.h"
#include "platform/clip/MovieClip.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/render/BitmapData.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"

namespace platform {
namespace {

const std::string kAssets = std::string(ROADCODE_TEST_DATA) + "/assets";

TEST(AssetRegistry, EmbeddedAssetsResolveByFullName) {
    testing::TraceCapture trace;
    AssetRegistry registry;
    ASSERT_TRUE(registry.loadFolder(kAssets + "/embedded").ok());
    // The comparison depends on order. Upper-case letters come before lower-case ones in ASCII, so
    // "Main_..." precedes "data...." in plain byte order.
    EXPECT_EQ(registry.names(),
              (std::vector<std::string>{"Main_Panneaux_Assets_pa_a01__swf", "data.VignetteSerie_vignS1"}));
    auto thumbnail = registry.bytes("data.VignetteSerie_vignS1");
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(MediaSniffer::sniff(*thumbnail), MediaKind::Png);
    auto sign = registry.bytes("Main_Panneaux_Assets_pa_a01__swf");
    ASSERT_TRUE(sign);
    EXPECT_EQ(MediaSniffer::sniff(*sign), MediaKind::ClipDocument);
    EXPECT_FALSE(registry.bytes("Main_Panneaux_Assets_pa_zz__swf"));
    // A file whose name gives no valid asset name is traced and left out, while loadFolder still
    // succeeds. The capture has to exist before the load to see that line.
    EXPECT_TRUE(trace.contains("bad name.png"));
    EXPECT_FALSE(registry.loadFolder(kAssets + "/missing").ok());

    // Going over the total size is reported as a failed load. A second registry is used so that
    // the names already held by the first play no part.
    AssetRegistry::Limits tight;
    tight.maxTotalBytes = 100;
    AssetRegistry small;
    EXPECT_FALSE(small.loadFolder(kAssets + "/embedded", tight).ok());
}

TEST(AssetRegistry, AssetNamesKeepTheirDotsAndRefuseOthers) {
    // Just the last extension is cut off: "data.VignetteSerie_vignSp4.png" loses ".png" and keeps
    // its inner dot. An empty name means the file is refused, as for a missing extension, a
    // leading dot or a space.
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"data.VignetteSerie_vignSp4.png", "data.VignetteSerie_vignSp4"},
        {"Main_Panneaux_Assets_pa_B6d__M6j__swf.svg", "Main_Panneaux_Assets_pa_B6d__M6j__swf"},
        {"noextension", ""},
        {".hidden.png", ""},
        {"a b.png", ""},
        {"..", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetRegistry::assetName(c.file), c.name) << c.file;
    }
}

TEST(Library, LayoutFolderGivesDocumentsAndSounds) {
    testing::Headless headless(100, 100, 30);
    Library library;
    ASSERT_TRUE(library.addFolder(kAssets + "/handset").ok());
    EXPECT_TRUE(library.hasClass("btThree"));
    EXPECT_TRUE(library.hasClass("mcWaitLoad"));
    ASSERT_TRUE(library.sound("sQ"));
    auto icon = library.bitmapData("Classe162");
    ASSERT_TRUE(icon.ok()) << icon.error().describe();
    EXPECT_EQ(icon.value()->width(), 3);
    auto again = library.bitmapData("Classe162");
    // This compares the pointers and not the pixels, so a caller that draws into its bitmap does
    // not alter the one handed to another caller.
    EXPECT_NE(again.value(), icon.value()) << "a fresh copy each time";
    EXPECT_FALSE(library.bitmapData("Classe999").ok());
    EXPECT_FALSE(library.addFolder(kAssets + "/tablet").ok());
}

TEST(Library, SoundActionsPlayLibrarySoundsAndStopWithTheClip) {
    testing::Headless headless(100, 100, 30);
    std::string doc = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1">
      <defs><rc:sound name="own" href="data:audio/mpeg;base64,AAEC"/></defs>
      <symbol id="talk" rc:class="talk" rc:frameCount="2">
        <rc:frame index="1"><rc:sound name="sQ"/><rc:sound name="own"/><rc:sound name="missing"/></rc:frame>
      </symbol></svg>)SVG";
    Library library;
    // Two bytes here and three in the document's own sound (four base64 characters without
    // padding) let the test tell the sounds apart by size alone.
    library.addSound("sQ", {9, 9});
    ASSERT_TRUE(library.addDocumentBytes({reinterpret_cast<const uint8_t*>(doc.data()), doc.size()}).ok());
    std::vector<size_t> played;
    int stopped = 0;
    // The player gets the sound's bytes and returns the callable that stops that sound. This one
    // makes no noise: it notes the size and counts the stops.
    ClipSounds::setPlayer([&](std::span<const uint8_t> mp3) {
        played.push_back(mp3.size());
        return [&] { ++stopped; };
    });
    testing::TraceCapture trace;
    auto clip = library.createAs<MovieClip>("talk");
    ASSERT_TRUE(clip.ok());
    // Sounds start in the order in which the frame lists them: "sQ" from the library with 2 bytes,
    // then "own" from the document with 3. The unknown name is traced and does not keep the clip
    // from being created.
    EXPECT_EQ(played, (std::vector<size_t>{2, 3}));
    EXPECT_TRUE(trace.contains("missing"));
    clip.value()->stopAll();
    // One stop for each sound that was started; the missing one adds none.
    EXPECT_EQ(stopped, 2);
    // The lambda holds references to played and stopped, so it must be gone before they are.
    ClipSounds::setPlayer(nullptr);
}

// A mono 16-bit WAV of one second of silence.
std::vector<uint8_t> silentWav() {
    // One second at 44100 samples of 2 bytes is 88200 data bytes, which follow a 44-byte header.
    const uint32_t rate = 44100, samples = rate;
    std::vector<uint8_t> out;
    out.reserve(44 + samples * 2);
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's order:
    // 44100 is 0xAC44 and is written as 44 AC 00 00.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 36 remaining header bytes
    // plus 88200 of data.
    put32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    // The 16 bytes of the format chunk follow: PCM, one channel, the sample rate, bytes per second
    // (44100 * 2), bytes per sample frame and bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(samples * 2);
    out.resize(out.size() + samples * 2, 0);
    return out;
}

TEST(Library, SoundActionsPlayThroughTheMixerByDefault) {
    testing::Headless headless(100, 100, 30);
    // The mixer and its device use the headless loop, so they are declared after it and destroyed
    // before it.
    AudioMixer mixer(headless.loop(), std::make_unique<SilentAudioDevice>(headless.loop()));
    AudioMixer::setCurrent(&mixer);
    std::string doc = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1">
      <symbol id="talk" rc:class="talk" rc:frameCount="2"><rc:frame index="1"><rc:sound name="sQ"/></rc:frame>
      </symbol></svg>)SVG";
    Library library;
    library.addSound("sQ", silentWav());
    ASSERT_TRUE(library.addDocumentBytes({reinterpret_cast<const uint8_t*>(doc.data()), doc.size()}).ok());
    auto clip = library.createAs<MovieClip>("talk");
    ASSERT_TRUE(clip.ok());
    EXPECT_EQ(mixer.activeVoices(), 1);
    clip.value()->stopAll();
    // 50 ms is far less than the one-second sound, so a count of zero shows that stopAll ended the
    // voice and not that the sound ran out.
    headless.advance(50);
    EXPECT_EQ(mixer.activeVoices(), 0);
    // The mixer is a local, so the static pointer to it is cleared before it goes away.
    AudioMixer::setCurrent(nullptr);
}

TEST(Library, EachSoundEntryIsDecodedOnce) {
    Library library;
    library.addSound("sQ", silentWav());
    auto entry = library.sound("sQ");
    // The decoded sound belongs to the entry object and not to its contents: the same pointer
    // gives the same samples twice, while an equal vector at another address gives others.
    auto first = ClipSounds::decoded(entry);
    auto again = ClipSounds::decoded(entry);
    ASSERT_TRUE(first.ok() && again.ok());
    EXPECT_EQ(first->samples(), again->samples());
    // Another entry with the same bytes is a sound of its own.
    auto copy = std::make_shared<const std::vector<uint8_t>>(*entry);
    EXPECT_NE(ClipSounds::decoded(copy)->samples(), first->samples());
    // An entry with no bytes is an error, not a sound of zero length.
    EXPECT_FALSE(ClipSounds::decoded(std::make_shared<const std::vector<uint8_t>>()).ok());
}

}  // namespace
}  // namespace platform
