/*
 * Puts a playing channel's volume and pan under tweens on a headless loop and checks both halfway
 * and at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/media/AudioMixer.h"
#include "platform/media/Sound.h"
#include "platform/testing/Headless.h"
#include "platform/tween/Tween.h"

namespace platform::testing {
namespace {

TEST(SoundTween, ATweenFadesAndPansAPlayingChannel) {
    Headless headless(100, 100, 10);
    auto mixer = AudioMixer::create(headless.loop());
    AudioMixer::setCurrent(mixer.get());
    // Three seconds of samples outlast the one second of tweening, so the channel is still playing
    // at the checks.
    Sound sound = Sound::fromSamples(std::vector<float>(kMixerSampleRate * 3, 0.5f), 1);
    auto channel = sound.play();
    ASSERT_TRUE(channel);

    TweenOptions linear;
    linear.easing = Easing::linear;
    Tween::to(channel, "volume", 0, 1.0, linear);
    Tween::to(channel, "pan", -1, 0.5, linear);
    headless.advance(500);
    EXPECT_NEAR(channel->soundTransform().volume, 0.5, 1e-9);
    // At 500 ms the 0.5 s pan tween has arrived, while the 1 s volume tween is halfway.
    EXPECT_NEAR(channel->soundTransform().pan, -1, 1e-9);
    headless.advance(500);
    EXPECT_EQ(channel->soundTransform().volume, 0);
    EXPECT_EQ(channel->numberProperty("volume"), 0);
    EXPECT_FALSE(channel->setNumberProperty("pitch", 2)) << "a channel names volume and pan only";
    AudioMixer::setCurrent(nullptr);
}

}  // namespace
}  // namespace platform::testing
