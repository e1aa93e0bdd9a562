#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace platform {

// How frame actions play sounds: the media module installs a player that starts MP3 bytes and
// returns a function that stops them. Without one, sound actions play nothing.
class ClipSounds {
  public:
    using Stopper = std::function<void()>;
    using Player = std::function<Stopper(std::span<const uint8_t> mp3)>;

    static void setPlayer(Player player);
    static Stopper play(std::span<const uint8_t> mp3);
};

}  // namespace platform
