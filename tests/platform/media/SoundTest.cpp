/*
 * Plays sounds through a mixer on the silent device and checks timing, volume and the life of
 * channels. The virtual clock drives the device, so positions and completions can be compared with
 * exact times, and a tap on the device shows the mixed samples. Most tests play a constant sample
 * value, which makes every expected level a short product or sum. Completions are recorded in
 * microseconds by the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "MediaFixture.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundMixer.h"

namespace platform::testing {
namespace {

// A mono sound of the given length holding one constant sample value.
Sound constantSound(double ms, float value = 0.5f) {
    // Rounds down to whole frames: at 44100 frames a second, 37.5 ms make 1653.75 frames, so 1653
    // are kept.
    auto frames = static_cast<size_t>(ms * kMixerSampleRate / 1000.0);
    return Sound::fromSamples(std::vector<float>(frames, value), 1);
}

class SoundTest : public MediaFixture {
  protected:
    // Plays and records the virtual time of every completion of the channel.
    std::shared_ptr<SoundChannel> playRecorded(const Sound& sound, double startMs = 0, int loops = 0) {
        auto channel = sound.play(startMs, loops);
        // The channel is empty when the mixer has none to give. Adding the listener after play
        // loses nothing, because a completion is not sent from inside play.
        if (channel) {
            channel->addEventListener(Event::SOUND_COMPLETE,
                                      [this](Event&) { completions.push_back(loop.nowMicros()); });
        }
        return channel;
    }

    std::vector<int64_t> completions;
};

TEST_F(SoundTest, PositionFollowsTheClockSampleBySampleAndStopsAtTheLength) {
    Sound sound = constantSound(1000);
    auto channel = playRecorded(sound);
    ASSERT_TRUE(channel);
    loop.advance(250);
    EXPECT_DOUBLE_EQ(channel->position(), 250.0);
    // Between two blocks of the device the position is still exact.
    loop.advanceMicros(3500);
    // The tolerance is the length of one frame, about 0.023 ms, as the position moves in whole
    // frames.
    EXPECT_NEAR(channel->position(), 253.5, 1000.0 / kMixerSampleRate);
    // Brings the clock to the end exactly: 250 + 3.5 + 746.5 = 1000 ms.
    loop.advanceMicros(746500);
    EXPECT_DOUBLE_EQ(channel->position(), 1000.0);
    loop.advance(2000);
    EXPECT_DOUBLE_EQ(channel->position(), 1000.0);
    EXPECT_EQ(completions, (std::vector<int64_t>{1000000}));
}

TEST_F(SoundTest, CompletesOnceAtTheTimeItsSamplesRunOut) {
    struct Case {
        double lengthMs;
        double startMs;
        int loops;
        int64_t completesAtMicros;
    } cases[] = {
        {1000, 0, 0, 1000000},
        {1000, 0, 1, 1000000},
        {1000, 400, 0, 600000},
        {1000, 200, 3, 2400000},
        {1000, 1000, 0, 0},
        {1000, 5000, 2, 0},
        {1000, -50, 0, 1000000},
        {0, 0, 0, 0},
        // 1653 frames end 37482.99 microseconds in: the completion comes the microsecond after.
        {37.5, 0, 0, 37483},
    };
    // Each pass runs from the start position to the end, so start 200 with 3 loops takes 3 * (1000
    // - 200) = 2400 ms. Loops of 0 and 1 both play once, a negative start counts as 0, and a start
    // at or past the end completes at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "length " << c.lengthMs << " start " << c.startMs << " loops " << c.loops);
        completions.clear();
        // The clock runs on from case to case, so times are measured from here.
        int64_t started = loop.nowMicros();
        Sound sound = c.lengthMs > 0 ? constantSound(c.lengthMs) : Sound();
        auto channel = playRecorded(sound, c.startMs, c.loops);
        ASSERT_TRUE(channel);
        // Never inside play itself, even for a sound with nothing to play.
        EXPECT_TRUE(completions.empty());
        // Longer than the longest case, 2400 ms, so a second completion would be seen too.
        loop.advance(5000);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0] - started, c.completesAtMicros);
    }
}

TEST_F(SoundTest, LoopsRestartAtTheStartPosition) {
    Sound sound = constantSound(1000);
    auto channel = playRecorded(sound, 200, 3);
    loop.advance(900);
    // A pass lasts 800 ms, so after 900 ms the channel is 100 ms into the second one: 200 + 100 =
    // 300. After 1900 ms, two passes are done and 300 ms of the third, which gives 500.
    EXPECT_DOUBLE_EQ(channel->position(), 300.0);
    loop.advance(1000);
    EXPECT_DOUBLE_EQ(channel->position(), 500.0);
}

TEST_F(SoundTest, StopFreezesThePositionAndPlayingFromItFinishesTheRest) {
    Sound sound = constantSound(1000);
    auto first = playRecorded(sound);
    loop.advance(300);
    double paused = first->position();
    first->stop();
    loop.advance(500);
    EXPECT_DOUBLE_EQ(first->position(), paused);
    EXPECT_TRUE(completions.empty());
    // Stopping frees the voice at once, without waiting for the sound's length to pass.
    EXPECT_EQ(mixer->activeVoices(), 0);

    int64_t resumed = loop.nowMicros();
    auto second = playRecorded(sound, paused);
    loop.advance(2000);
    // The remaining 1000 - 300 = 700 ms end 700000 microseconds after the restart. The single
    // entry also shows that the stopped channel never completed.
    EXPECT_EQ(completions, (std::vector<int64_t>{resumed + 700000}));
    // A stop after the end changes nothing.
    second->stop();
    EXPECT_DOUBLE_EQ(second->position(), 1000.0);
}

TEST_F(SoundTest, ChannelVolumeAndPanTimesTheMixerVolumeScaleTheMixedSamples) {
    struct Case {
        double volume;
        double pan;
        double mixerVolume;
        float left;
        float right;
    } cases[] = {
        {1, 0, 1, 0.5f, 0.5f},    {0.5, 0, 0.5, 0.125f, 0.125f}, {1, -1, 1, 0.5f, 0.0f},
        {1, 0.5, 1, 0.25f, 0.5f}, {0.8, 0, 0, 0.0f, 0.0f},       {2.0, 0, 1, 0.5f, 0.5f},
        {NAN, 0, 1, 0.0f, 0.0f},
    };
    std::vector<float> last(2);
    silent->setTap([&](const float* samples, int frames) {
        // Samples come as left and right pairs, so this keeps the last frame of the block: with
        // 441 frames, samples 880 and 881.
        last.assign(samples + 2 * (frames - 1), samples + 2 * frames);
    });
    Sound sound = constantSound(10000);
    // Expected levels start from the sample value 0.5. Volume 0.5 under mixer volume 0.5 gives
    // 0.125. Pan 0.5 halves the left side and leaves the right alone, and pan -1 silences the
    // right. A volume of 2.0 is held to 1, and NaN counts as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "volume " << c.volume << " pan " << c.pan << " mixer " << c.mixerVolume);
        SoundMixer::setVolume(c.mixerVolume);
        auto channel = sound.play(0, 0, SoundTransform{c.volume, c.pan});
        loop.advance(20);
        EXPECT_FLOAT_EQ(last[0], c.left);
        EXPECT_FLOAT_EQ(last[1], c.right);
        // Otherwise this sound, ten seconds long, would add to the next case's samples.
        channel->stop();
    }
}

TEST_F(SoundTest, VolumeChangesTakeEffectAtTheExactMomentAndChannelsAddUp) {
    std::vector<float> left;
    silent->setTap([&](const float* samples, int frames) {
        for (int i = 0; i < frames; ++i) {
            left.push_back(samples[2 * i]);
        }
    });
    Sound sound = constantSound(1000, 0.25f);
    auto a = sound.play();
    auto b = sound.play();
    loop.advance(100);
    // The two channels add up to 0.5 until here. Muting one leaves 0.25, halving the mixer volume
    // then gives 0.125, and stopping the other gives 0.
    a->setSoundTransform(SoundTransform{0.0, 0.0});
    loop.advance(100);
    SoundMixer::setVolume(0.5);
    loop.advance(100);
    b->stop();
    loop.advance(100);
    // A tenth of a second is 4410 frames. The checks take the first and last frame of a stretch,
    // so a change that landed even one frame off would fail.
    const size_t tenth = kMixerSampleRate / 10;
    ASSERT_EQ(left.size(), 4 * tenth);
    EXPECT_FLOAT_EQ(left[0], 0.5f);
    EXPECT_FLOAT_EQ(left[tenth - 1], 0.5f);
    EXPECT_FLOAT_EQ(left[tenth], 0.25f);
    EXPECT_FLOAT_EQ(left[2 * tenth - 1], 0.25f);
    EXPECT_FLOAT_EQ(left[2 * tenth], 0.125f);
    EXPECT_FLOAT_EQ(left[3 * tenth - 1], 0.125f);
    // The silenced channel still plays, at volume 0.
    EXPECT_FLOAT_EQ(left[3 * tenth], 0.0f);
    EXPECT_EQ(mixer->activeVoices(), 1);
}

TEST_F(SoundTest, LoudSumsAreClippedToFullScale) {
    float peak = 0;
    silent->setTap([&](const float* samples, int frames) {
        for (int i = 0; i < 2 * frames; ++i) {
            peak = std::max(peak, samples[i]);
        }
    });
    Sound sound = constantSound(100, 0.9f);
    auto a = sound.play();
    auto b = sound.play();
    // The two sounds sum to 0.9 + 0.9 = 1.8, and the mixer holds the output at 1.0.
    loop.advance(50);
    EXPECT_FLOAT_EQ(peak, 1.0f);
}

TEST_F(SoundTest, DefaultChannelIsSilentAndInert) {
    // Built directly and not by play, so it has no voice behind it. It remembers its transform,
    // but its position stays 0 and it never completes.
    SoundChannel channel;
    int events = 0;
    channel.addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++events; });
    channel.setSoundTransform(SoundTransform{0.3, 0.0});
    channel.stop();
    loop.advance(1000);
    EXPECT_EQ(channel.position(), 0.0);
    EXPECT_DOUBLE_EQ(channel.soundTransform().volume, 0.3);
    EXPECT_EQ(events, 0);
}

TEST_F(SoundTest, NoChannelIsGivenWhenAllAreTakenUntilOneIsFreed) {
    Sound sound = constantSound(1000);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        channels.push_back(sound.play());
        ASSERT_TRUE(channels.back());
    }
    // With all voices taken, play returns an empty pointer instead of cutting off an older sound.
    EXPECT_FALSE(sound.play());
    channels[0]->stop();
    // The returned channel is dropped here, yet its voice plays on. The mixer is therefore full
    // again until stopAll.
    EXPECT_TRUE(sound.play());
    SoundMixer::stopAll();
    EXPECT_EQ(mixer->activeVoices(), 0);
    EXPECT_TRUE(sound.play());
}

TEST_F(SoundTest, StopAllStopsEveryChannelWithoutCompletions) {
    Sound sound = constantSound(500);
    auto a = playRecorded(sound);
    auto b = playRecorded(sound, 100);
    loop.advance(200);
    SoundMixer::stopAll();
    loop.advance(1000);
    EXPECT_TRUE(completions.empty());
    // Both were stopped after 200 ms. The second had started at 100, so it rests at 300.
    EXPECT_DOUBLE_EQ(a->position(), 200.0);
    EXPECT_DOUBLE_EQ(b->position(), 300.0);
}

TEST_F(SoundTest, DroppedChannelPlaysOnToItsEndAndThenFreesItsVoice) {
    Sound sound = constantSound(300);
    std::weak_ptr<SoundChannel> weak;
    {
        auto channel = sound.play();
        weak = channel;
    }
    // The handle is gone, so whatever keeps the sound going must not depend on it.
    EXPECT_TRUE(weak.expired());
    loop.advance(100);
    EXPECT_EQ(mixer->activeVoices(), 1);
    loop.advance(300);
    EXPECT_EQ(mixer->activeVoices(), 0);
    // With no voice left, the device stops asking for samples as well.
    EXPECT_FALSE(silent->pumping());
}

TEST_F(SoundTest, WithoutAMixerNothingPlays) {
    // The fixture's mixer still exists but is no longer the current one. play then gives no
    // channel, the volume reads as 1.0, and the last two calls must simply return.
    AudioMixer::setCurrent(nullptr);
    EXPECT_FALSE(constantSound(100).play());
    EXPECT_EQ(SoundMixer::volume(), 1.0);
    SoundMixer::setVolume(0.2);
    SoundMixer::stopAll();
}

TEST(AudioMixer, OnTheVirtualClockTheMixerNeverTouchesTheSoundCard) {
    EventLoop virtualLoop(std::make_unique<VirtualClock>());
    auto made = AudioMixer::create(virtualLoop);
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(&made->device()), nullptr);
}

// An output that cannot be opened, like a machine without a sound card.
class BrokenDevice : public AudioDevice {
  public:
    // Reports failure as a status, which is the mixer's cue to change over to the silent device.
    Status start(AudioRenderer*) override { return Status::failure("audio", "no sound card"); }
    void stop() override {}
    bool rendersOnLoop() const override { return false; }
};

TEST(AudioMixer, WithoutASoundCardSoundsKeepTheirTimingOnTheSilentDevice) {
    EventLoop virtualLoop(std::make_unique<VirtualClock>());
    AudioMixer fallback(virtualLoop, std::make_unique<BrokenDevice>());
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(&fallback.device()), nullptr);
    Sound sound = constantSound(100);
    // The last argument names the mixer to play on, needed here because no fixture has made one
    // current.
    auto channel = sound.play(0, 0, {}, &fallback);
    int completions = 0;
    channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++completions; });
    // One millisecond short of the sound's 100 ms, to show that the completion is not early.
    virtualLoop.advance(99);
    EXPECT_EQ(completions, 0);
    virtualLoop.advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, ANarrationFromMp3PlaysToItsEnd) {
    auto sound = Sound::fromMp3(readBytes(samplePath("narration.mp3")));
    ASSERT_TRUE(sound) << sound.error().describe();
    auto channel = playRecorded(*sound);
    // The cast cuts the length to whole milliseconds, so this stops between 1 and 2 ms before the
    // end. The later advance of 2 ms is then sure to reach it.
    loop.advance(static_cast<int64_t>(sound->length()) - 1);
    EXPECT_TRUE(completions.empty());
    EXPECT_GT(channel->position(), sound->length() - 2);
    loop.advance(2);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_DOUBLE_EQ(channel->position(), sound->length());
}

}  // namespace
}  // namespace platform::testing
