/*
 * Plays short sample clips through a video stream on a loop whose time the tests advance, and
 * checks notices, pictures, sound, seeking, failure and teardown. The fixture's listeners record
 * each status code with its loop time, count the pictures and keep the metadata; a test plays,
 * advances, then reads these records. They build up from one play to the next, so a test that
 * needs a fresh count clears them first. Teardown is judged by the mixer's active voices and by
 * the number of threads in the process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "MediaFixture.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/VideoFrameHolder.h"
#include "platform/media/VideoStream.h"

namespace platform::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Linux lists one entry here for each thread of the process, the calling one included.
int threadCount() {
    int count = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// A joined thread can still be listed for a moment while the system takes it down.
int settledThreadCount(int expected) {
    // Stops as soon as the count matches. After 2000 sleeps of 1 ms it gives up and the real count
    // is returned, so a thread that stays alive fails the caller's comparison instead of hanging
    // the test.
    for (int i = 0; i < 2000 && threadCount() != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return threadCount();
}

// The channels of a pixel, 0xAARRGGBB.
struct Argb {
    // The order matters, as channels() fills the fields by position.
    int a, r, g, b;
};
// For example, 0xFF102030 gives a = 255, r = 16, g = 32, b = 48. The casts are needed because a
// braced initialiser does not allow narrowing from uint32_t to int.
Argb channels(uint32_t pixel) {
    return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xFF),
            static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
}

// Replaces the big-endian number of width bytes at offset from the type of the first box of
// this type inside the movie's index.
Bytes patched(Bytes bytes, const char* boxType, size_t offset, uint32_t value, int width) {
    size_t from = 0;
    // Starting at the index keeps a chance match of the box type in data ahead of it from being
    // patched. With no "moov" the scan ends near the end of the bytes, and for the offsets used
    // here the loop below then finds no room and reports the failure.
    while (from + 4 <= bytes.size() && std::memcmp(&bytes[from], "moov", 4) != 0) {
        ++from;
    }
    // The bound covers the bytes to be written, not just the type, so a match too close to the end
    // is passed over.
    for (size_t i = from; i + offset + width <= bytes.size(); ++i) {
        if (std::memcmp(&bytes[i], boxType, 4) == 0) {
            for (int k = 0; k < width; ++k) {
                // Most significant byte first: with a width of 4, k = 0 stores value >> 24 and k =
                // 3 stores the lowest byte.
                bytes[i + offset + k] = static_cast<uint8_t>(value >> (8 * (width - 1 - k)));
            }
            return bytes;
        }
    }
    ADD_FAILURE() << "no " << boxType << " box";
    return bytes;
}

// Notices and their times are parallel lists: entry i of one belongs to entry i of the other, so a
// test that clears one and then calls timeOf() must clear both.
class VideoStreamTest : public MediaFixture {
  protected:
    VideoStreamTest() {
        stream->addEventListener(VideoStatusEvent::STATUS, [this](Event& event) {
            notices.push_back(static_cast<VideoStatusEvent&>(event).code);
            noticeTimes.push_back(loop.nowMs());
        });
        stream->addEventListener(VideoStream::FRAME, [this](Event&) { ++frames; });
        stream->setMetaDataHandler([this](const VideoMetaData& data) { meta = data; });
    }

    int count(const std::string& code) const {
        return static_cast<int>(std::count(notices.begin(), notices.end(), code));
    }
    // Gives the time of the first notice with this code, or -1 if there was none; repeats are
    // ignored.
    int64_t timeOf(const std::string& code) const {
        for (size_t i = 0; i < notices.size(); ++i) {
            if (notices[i] == code) {
                return noticeTimes[i];
            }
        }
        return -1;
    }

    // The loop belongs to the base class, so it exists before the stream is built and is destroyed
    // after this member.
    std::shared_ptr<VideoStream> stream = std::make_shared<VideoStream>(loop);
    std::vector<std::string> notices;
    std::vector<int64_t> noticeTimes;
    std::optional<VideoMetaData> meta;
    int frames = 0;
};

TEST_F(VideoStreamTest, ReportsItsMetaDataAndCompletesAtItsDuration) {
    struct Case {
        const char* file;
        bool hasAudio;
    } cases[] = {{"clip.mp4", true}, {"pattern.mp4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        notices.clear();
        noticeTimes.clear();
        meta.reset();
        // The loop's clock runs on from case to case, so the completion time is measured from here
        // and not from zero.
        int64_t start = loop.nowMs();
        stream->play(samplePath(c.file));
        // play() itself reports nothing. The metadata and the first two notices arrive when the
        // loop runs, for which advance(0) is enough.
        EXPECT_TRUE(notices.empty());
        loop.advance(0);
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->width, 320);
        EXPECT_EQ(meta->height, 180);
        EXPECT_NEAR(meta->duration, 2.0, 0.05);
        EXPECT_DOUBLE_EQ(meta->frameRate, 25.0);
        EXPECT_EQ(meta->hasAudio, c.hasAudio);
        EXPECT_DOUBLE_EQ(stream->duration(), meta->duration);
        EXPECT_EQ(notices,
                  (std::vector<std::string>{VideoStatusEvent::STARTED, VideoStatusEvent::BUFFER_FULL}));

        loop.advance(1000);
        EXPECT_DOUBLE_EQ(stream->time(), 1.0);
        loop.advance(1500);
        EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 1);
        EXPECT_NEAR(static_cast<double>(timeOf(VideoStatusEvent::COMPLETE) - start), 2000.0, 50.0);
        EXPECT_NEAR(stream->time(), stream->duration(), 0.05);
        // Runs on past the end to show that completion is reported once and not again while the
        // stream sits there.
        loop.advance(1000);
        EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 1);
        EXPECT_EQ(count(VideoStatusEvent::FAILED), 0);
    }
}

TEST_F(VideoStreamTest, ShowsThePictureOfTheMomentAtTheVideosOwnRate) {
    loop.setFrameRate(5);
    stream->play(samplePath("clip.mp4"));
    loop.advance(500);
    auto frame = stream->currentFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 320);
    EXPECT_EQ(frame->height(), 180);
    EXPECT_GE(frame->stride(), 320 * 4);
    EXPECT_EQ(frame->stride() % 64, 0);
    // At 25 pictures a second each lasts 40 ms. At 500 ms picture 12 is showing, from 12 * 40 =
    // 480 ms until 520 ms; at 1500 ms it is picture 37, from 1480 ms.
    EXPECT_EQ(frame->timeMicros, 480000);
    Argb red = channels(frame->pixel(160, 90));
    EXPECT_EQ(red.a, 255);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    EXPECT_LT(red.b, 60);

    loop.advance(1000);
    frame = stream->currentFrame();
    EXPECT_EQ(frame->timeMicros, 1480000);
    Argb blue = channels(frame->pixel(10, 10));
    EXPECT_EQ(blue.a, 255);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r, 60);

    loop.advance(1000);
    // 25 pictures a second, though the stage ticks 5 times a second.
    EXPECT_EQ(frames, 50);
}

TEST_F(VideoStreamTest, PauseFreezesTimeAndPictureAndResumeGoesOn) {
    stream->play(samplePath("clip.mp4"));
    loop.advance(500);
    stream->pause();
    auto held = stream->currentFrame();
    int shown = frames;
    loop.advance(1000);
    EXPECT_DOUBLE_EQ(stream->time(), 0.5);
    EXPECT_EQ(stream->currentFrame(), held);
    EXPECT_EQ(frames, shown);
    EXPECT_TRUE(stream->paused());

    stream->resume();
    loop.advance(1000);
    EXPECT_DOUBLE_EQ(stream->time(), 1.5);
    loop.advance(1000);
    EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 1);
    // 500 ms played, 1000 ms paused and the remaining 1500 ms add up to 3000 ms on the loop.
    EXPECT_NEAR(static_cast<double>(timeOf(VideoStatusEvent::COMPLETE)), 3000.0, 50.0);
}

TEST_F(VideoStreamTest, SeekShowsThePictureAtTheTargetAndPlaysOnFromThere) {
    // From 700 ms the targets lead forward, back, onto the exact start of a picture, and before
    // the beginning, where -3.0 is taken as 0. The clip's colour tells which side of the change at
    // one second was reached.
    struct Case {
        double target;
        double expectedTime;
        bool blue;
    } cases[] = {{1.5, 1.5, true}, {0.2, 0.2, false}, {1.0, 1.0, true}, {-3.0, 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        notices.clear();
        noticeTimes.clear();
        stream->play(samplePath("clip.mp4"));
        loop.advance(700);
        int64_t seekedAt = loop.nowMs();
        stream->seek(c.target);
        EXPECT_DOUBLE_EQ(stream->time(), c.expectedTime);
        loop.advance(0);
        auto frame = stream->currentFrame();
        ASSERT_TRUE(frame);
        // The picture must span the target: for 1.5 s it starts at 1.48 s and ends at 1.52 s. The
        // end is exclusive, so a target on a boundary belongs to the later picture.
        EXPECT_LE(frame->time(), c.expectedTime);
        EXPECT_GT(frame->time() + frame->durationMicros / 1e6, c.expectedTime);
        EXPECT_EQ(channels(frame->pixel(5, 5)).b > 200, c.blue);
        loop.advance(3000);
        EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 1);
        // What is left after the target still has to play: 500 ms for 1.5 s, the full 2000 ms for
        // -3.0.
        EXPECT_NEAR(static_cast<double>(timeOf(VideoStatusEvent::COMPLETE) - seekedAt),
                    (2.0 - c.expectedTime) * 1000, 50.0);
    }
}

TEST_F(VideoStreamTest, SeekWhilePausedShowsTheTargetAndStaysPaused) {
    stream->play(samplePath("clip.mp4"));
    loop.advance(300);
    stream->pause();
    stream->seek(1.2);
    loop.advance(1000);
    ASSERT_TRUE(stream->currentFrame());
    // The target is the exact start of picture 30, 30 * 40 ms, so picture time and stream time
    // agree here.
    EXPECT_EQ(stream->currentFrame()->timeMicros, 1200000);
    EXPECT_DOUBLE_EQ(stream->time(), 1.2);
    EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 0);
}

TEST_F(VideoStreamTest, AfterTheEndASeekToTheStartPlaysItAgain) {
    stream->play(samplePath("pattern.mp4"));
    loop.advance(2500);
    ASSERT_EQ(count(VideoStatusEvent::COMPLETE), 1);
    stream->resume();
    stream->seek(0);
    loop.advance(1000);
    EXPECT_DOUBLE_EQ(stream->time(), 1.0);
    loop.advance(1500);
    // Each run to the end brings its own notice, so the replay raises the count to 2.
    EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 2);
}

TEST_F(VideoStreamTest, ItsSoundPlaysThroughTheMixerAtItsVolumeTimesTheMixerVolume) {
    float peak = 0;
    silent->setTap([&](const float* samples, int count) {
        // The tap's count is in pairs of samples, hence twice as many values to scan.
        for (int i = 0; i < 2 * count; ++i) {
            peak = std::max(peak, std::fabs(samples[i]));
        }
    });
    stream->play(samplePath("clip.mp4"));
    loop.advance(300);
    // The peak only grows until it is set back to 0. Each measurement therefore lets a change
    // settle, resets the peak and then advances 200 ms.
    peak = 0;
    loop.advance(200);
    // FFmpeg's sine source plays at an eighth of full scale.
    const float full = peak;
    EXPECT_NEAR(full, 0.125f, 0.02f);

    stream->setSoundTransform(SoundTransform{0.5, 0.0});
    SoundMixer::setVolume(0.5);
    loop.advance(50);
    peak = 0;
    loop.advance(200);
    // Stream volume 0.5 times mixer volume 0.5 leaves a quarter: about 0.031 from a full peak of
    // 0.125.
    EXPECT_NEAR(peak, full * 0.25f, 0.01f);

    stream->pause();
    loop.advance(50);
    peak = 0;
    loop.advance(200);
    EXPECT_EQ(peak, 0.0f);
    // Nothing to hear: the silent device rests, so hours in the background cost nothing.
    EXPECT_FALSE(silent->pumping());
    loop.advance(6 * 3600 * 1000);
    // A stop-all of the sound channels leaves a video's sound with its stream.
    SoundMixer::stopAll();
    stream->resume();
    loop.advance(50);
    peak = 0;
    loop.advance(200);
    // Both volumes are still halved, so about 0.031 is expected; 0.02 is low enough to pass that
    // and high enough to rule out silence.
    EXPECT_GT(peak, 0.02f);
}

TEST_F(VideoStreamTest, BadFilesFailWithoutCrashingOrLeavingAThread) {
    const Bytes clip = readBytes(samplePath("clip.mp4"));
    const Bytes pattern = readBytes(samplePath("pattern.mp4"));
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(11);
    Bytes noise(20000);
    for (auto& b : noise) {
        b = static_cast<uint8_t>(random());
    }
    // Takes its argument by value, so the original bytes stay whole for the patched cases below.
    auto half = [](Bytes bytes) {
        bytes.resize(bytes.size() / 2);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", samplePath("no-such-video.mp4")},
        {"empty path", ""},
        {"zero length", writeTemp("empty.mp4", {})},
        {"random bytes", writeTemp("noise.mp4", noise)},
        {"an MP3 file", samplePath("narration.mp3")},
        {"cut, index at the end", writeTemp("cut-pattern.mp4", half(pattern))},
        {"cut, index first", writeTemp("cut-clip.mp4", half(clip))},
        // The picture size in the sample description and the length in the movie header.
        {"absurd picture size", writeTemp("huge.mp4", patched(clip, "avc1", 28, 0xFFFFFFFF, 4))},
        {"absurd length", writeTemp("long.mp4", patched(clip, "mvhd", 20, 0xFFFFFFFF, 4))},
    };
    // Taken before the first play. Coming back to this number after each case shows that the
    // thread started for it has ended.
    const int threadsBefore = threadCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        stream->play(c.path);
        loop.advance(3000);
        ASSERT_FALSE(notices.empty());
        // Checks the last notice, as a damaged file may get as far as other notices before it
        // fails.
        EXPECT_EQ(notices.back(), VideoStatusEvent::FAILED);
        EXPECT_EQ(count(VideoStatusEvent::FAILED), 1);
        EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 0);
        EXPECT_FALSE(stream->decoding());
        EXPECT_EQ(settledThreadCount(threadsBefore), threadsBefore);
        EXPECT_EQ(mixer->activeVoices(), 0);
    }
    // The stream plays a good file again afterwards.
    notices.clear();
    stream->play(samplePath("pattern.mp4"));
    loop.advance(2500);
    EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 1);
}

TEST_F(VideoStreamTest, ListenersMayCloseOrReplayTheStreamFromItsNotices) {
    stream->addEventListener(VideoStatusEvent::STATUS, [this](Event& event) {
        const auto& code = static_cast<VideoStatusEvent&>(event).code;
        // The fixture's listener was added earlier and has already recorded this notice, so a
        // count of 1 means the first start. The list is not cleared afterwards, so later plays
        // count 2 or more and are left running.
        if (code == VideoStatusEvent::STARTED && count(VideoStatusEvent::STARTED) == 1) {
            stream->close();
        }
    });
    stream->play(samplePath("clip.mp4"));
    loop.advance(3000);
    // In normal play BUFFER_FULL comes right after STARTED; closing from within the first notice
    // must hold back the second.
    EXPECT_EQ(notices, (std::vector<std::string>{VideoStatusEvent::STARTED}));
    EXPECT_FALSE(stream->decoding());

    // Shared with the listener, which stays on the stream after this function's locals are gone.
    auto replays = std::make_shared<int>(0);
    stream->addEventListener(VideoStatusEvent::STATUS, [this, replays](Event& event) {
        // The counter moves only on a completion, and only the first one replays; without it the
        // stream would start over at every end.
        if (static_cast<VideoStatusEvent&>(event).code == VideoStatusEvent::COMPLETE && (*replays)++ == 0) {
            stream->play(samplePath("pattern.mp4"));
        }
    });
    stream->play(samplePath("pattern.mp4"));
    loop.advance(6000);
    EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 2);
}

TEST_F(VideoStreamTest, ASeekFromTheBufferFullNoticeRestoresAPlace) {
    // What a player does on coming back from the background: replay the file, and once it can
    // play, go back to where it was, paused as it was.
    stream->addEventListener(VideoStatusEvent::STATUS, [this](Event& event) {
        // The seek brings a second BUFFER_FULL, so without the count check this listener would
        // seek again from its own result.
        if (static_cast<VideoStatusEvent&>(event).code == VideoStatusEvent::BUFFER_FULL &&
            count(VideoStatusEvent::BUFFER_FULL) == 1) {
            stream->seek(1.5);
            stream->resume();
            stream->pause();
        }
    });
    stream->play(samplePath("clip.mp4"));
    loop.advance(1000);
    EXPECT_EQ(count(VideoStatusEvent::BUFFER_FULL), 2);
    // The pause from the listener holds: a second of loop time has left the stream at the target.
    EXPECT_DOUBLE_EQ(stream->time(), 1.5);
    ASSERT_TRUE(stream->currentFrame());
    EXPECT_EQ(stream->currentFrame()->timeMicros, 1480000);
    stream->resume();
    loop.advance(1000);
    EXPECT_EQ(count(VideoStatusEvent::COMPLETE), 1);
    // Resumed at 1000 ms with 0.5 s left to play, it ends at 1500 ms.
    EXPECT_NEAR(static_cast<double>(timeOf(VideoStatusEvent::COMPLETE)), 1500.0, 50.0);
}

TEST_F(VideoStreamTest, ClosingOrDroppingWhileDecodingIsClean) {
    const int threadsBefore = threadCount();
    stream->play(samplePath("clip.mp4"));
    loop.advance(100);
    stream->close();
    EXPECT_FALSE(stream->currentFrame());
    EXPECT_EQ(mixer->activeVoices(), 0);

    // Dropped mid-play, then with the mixer gone before the stream.
    for (int round = 0; round < 2; ++round) {
        auto other = std::make_shared<VideoStream>(loop);
        other->play(samplePath("clip.mp4"));
        loop.advance(150);
        // The first round drops the stream while the mixer lives. The second destroys the mixer
        // first, after unsetting it as current so that the pointer does not outlast it.
        if (round == 1) {
            AudioMixer::setCurrent(nullptr);
            mixer.reset();
        }
        other.reset();
        // Running the loop on brings out any callback that would still reach for the destroyed
        // stream.
        loop.advance(100);
    }
    EXPECT_EQ(settledThreadCount(threadsBefore), threadsBefore);
}

TEST_F(VideoStreamTest, AFrameHolderKeepsTheLastPictureUntilCleared) {
    VideoFrameHolder holder;
    int changes = 0;
    holder.setChangeHandler([&] { ++changes; });
    holder.attach(stream.get());
    stream->play(samplePath("clip.mp4"));
    loop.advance(500);
    ASSERT_TRUE(holder.frame());
    EXPECT_EQ(holder.frame(), stream->currentFrame());
    EXPECT_EQ(changes, frames);
    // The version follows the picture: closing the stream changes neither, while clear() changes
    // both.
    uint64_t version = holder.version();

    stream->close();
    loop.advance(500);
    ASSERT_TRUE(holder.frame());
    EXPECT_EQ(holder.frame()->timeMicros, 480000);
    EXPECT_EQ(holder.version(), version);
    holder.clear();
    EXPECT_FALSE(holder.frame());
    EXPECT_NE(holder.version(), version);

    // Detached when the stream goes away first.
    stream.reset();
    // attach() was given a bare pointer, so the holder has to let go of it when the stream is
    // destroyed.
    EXPECT_FALSE(holder.stream());
}

}  // namespace
}  // namespace platform::testing
