#include "platform/clip/ClipSounds.h"

#include <utility>

namespace platform {

namespace {

ClipSounds::Player& player() {
    static ClipSounds::Player instance;
    return instance;
}

}  // namespace

void ClipSounds::setPlayer(Player p) {
    player() = std::move(p);
}

ClipSounds::Stopper ClipSounds::play(std::span<const uint8_t> mp3) {
    if (!player()) {
        return {};
    }
    return player()(mp3);
}

}  // namespace platform
