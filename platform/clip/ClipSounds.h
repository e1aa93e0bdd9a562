#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace platform {

// How frame actions play sounds: by default through the media module (MP3 or WAV bytes decoded
// and played on the current mixer); tests may put a player of their own. A player returns a
// function that stops what it started, or nothing when nothing plays.
class ClipSounds {
  public:
    using Stopper = std::function<void()>;
    using Player = std::function<Stopper(std::span<const uint8_t> bytes)>;

    // An empty player puts the default back.
    static void setPlayer(Player player);
    static Stopper play(std::span<const uint8_t> bytes);
};

}  // namespace platform
