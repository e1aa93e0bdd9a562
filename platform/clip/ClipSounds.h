#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Result.h"
#include "platform/media/Sound.h"

namespace platform {

// How frame actions play sounds: by default through the media module (MP3 or WAV bytes decoded
// and played on the current mixer); tests may put a player of their own. A player returns a
// function that stops what it started, or nothing when nothing plays. Each library sound is
// decoded once, at its first play, and kept for as long as its library entry lives.
class ClipSounds {
  public:
    using Stopper = std::function<void()>;
    using Player = std::function<Stopper(std::span<const uint8_t> bytes)>;

    // An empty player puts the default back.
    static void setPlayer(Player player);
    // entry: a sound of a library or a document (Library::sound, SymbolBuilder::sound).
    static Stopper play(const std::shared_ptr<const std::vector<uint8_t>>& entry);
    // The decoded sound of an entry: the same samples for as long as the entry lives.
    static Result<Sound> decoded(const std::shared_ptr<const std::vector<uint8_t>>& entry);
};

}  // namespace platform
