#include "platform/clip/ClipSounds.h"

#include <utility>

#include "platform/core/TraceLog.h"
#include "platform/media/Sound.h"

namespace platform {

namespace {

ClipSounds::Player& player() {
    static ClipSounds::Player instance;
    return instance;
}

ClipSounds::Stopper playWithMixer(std::span<const uint8_t> bytes) {
    auto sound = Sound::fromAsset(bytes);
    if (!sound) {
        trace("clip: sound not decoded: " + sound.error().describe());
        return {};
    }
    std::shared_ptr<SoundChannel> channel = sound->play();
    if (!channel) {
        return {};
    }
    return [channel] { channel->stop(); };
}

}  // namespace

void ClipSounds::setPlayer(Player p) {
    player() = std::move(p);
}

ClipSounds::Stopper ClipSounds::play(std::span<const uint8_t> bytes) {
    if (player()) {
        return player()(bytes);
    }
    return playWithMixer(bytes);
}

}  // namespace platform
