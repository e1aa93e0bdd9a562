// The mixer and the decoder on real threads: SDL's audio thread (its dummy driver, so no sound
// card is needed) and the loop on the real clock. Bounded in real time; they check behaviour
// and clean teardown, never speed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "MediaFixture.h"
#include "platform/media/SdlAudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/VideoStream.h"

namespace platform::testing {
namespace {

class ThreadedMediaTest : public ::testing::Test {
  protected:
    ThreadedMediaTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = std::make_unique<AudioMixer>(loop, std::make_unique<SdlAudioDevice>());
        AudioMixer::setCurrent(mixer.get());
    }
    ~ThreadedMediaTest() override { mixer.reset(); }

    // Runs the loop until done() holds or the real-time bound passes.
    template <class Done>
    bool runUntil(Done done, std::chrono::milliseconds bound = std::chrono::seconds(20)) {
        auto end = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            loop.runDue();
            loop.waitForPosted(2);
        }
        return true;
    }

    void runFor(std::chrono::milliseconds span) {
        auto end = std::chrono::steady_clock::now() + span;
        runUntil([&] { return std::chrono::steady_clock::now() >= end; }, span + std::chrono::seconds(1));
    }

    EventLoop loop{std::make_unique<RealClock>()};
    std::unique_ptr<AudioMixer> mixer;
};

TEST_F(ThreadedMediaTest, SoundsAndVideosPlayToTheirEndOnTheAudioThread) {
    if (dynamic_cast<SdlAudioDevice*>(&mixer->device()) == nullptr) {
        GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
    Sound sound = Sound::fromSamples(std::vector<float>(kMixerSampleRate / 5, 0.1f), 1);
    auto channel = sound.play();
    ASSERT_TRUE(channel);
    bool soundDone = false;
    channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { soundDone = true; });

    auto stream = std::make_shared<VideoStream>(loop);
    bool videoDone = false;
    int pictures = 0;
    stream->addEventListener(VideoStatusEvent::STATUS, [&](Event& event) {
        videoDone = videoDone || static_cast<VideoStatusEvent&>(event).code == VideoStatusEvent::COMPLETE;
    });
    stream->addEventListener(VideoStream::FRAME, [&](Event&) { ++pictures; });
    stream->play(samplePath("clip.mp4"));

    ASSERT_TRUE(runUntil([&] { return soundDone && videoDone; }));
    EXPECT_DOUBLE_EQ(channel->position(), sound.length());
    EXPECT_GT(pictures, 10);
    EXPECT_NEAR(stream->time(), stream->duration(), 0.1);
}

TEST_F(ThreadedMediaTest, ChannelsAndStreamsComeAndGoWhileTheAudioThreadMixes) {
    Sound sound = Sound::fromSamples(std::vector<float>(kMixerSampleRate, 0.05f), 1);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::shared_ptr<SoundChannel>> channels;
        for (int i = 0; i < 8; ++i) {
            channels.push_back(sound.play(i * 10.0));
        }
        auto stream = std::make_shared<VideoStream>(loop);
        stream->play(samplePath(round % 2 ? "clip.mp4" : "pattern.mp4"));
        runFor(std::chrono::milliseconds(5 + round % 7));
        channels[0]->stop();
        channels[1]->setSoundTransform(SoundTransform{0.5, -0.5});
        SoundMixer::setVolume(round % 3 / 2.0);
        if (round % 4 == 0) {
            SoundMixer::stopAll();
        }
        // Dropping channels while they play, and closing or dropping the stream mid-decode.
        channels.clear();
        if (round % 2) {
            stream->close();
        }
        stream.reset();
        runFor(std::chrono::milliseconds(2));
    }
    // The mixer goes first, with sounds still playing.
    sound.play();
    AudioMixer::setCurrent(nullptr);
    mixer.reset();
    runFor(std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace platform::testing
