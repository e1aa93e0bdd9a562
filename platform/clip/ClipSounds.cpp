#include "platform/clip/ClipSounds.h"

#include <map>
#include <utility>

#include "platform/core/TraceLog.h"

namespace platform {

namespace {

ClipSounds::Player& player() {
    static ClipSounds::Player instance;
    return instance;
}

struct CachedSound {
    std::weak_ptr<const std::vector<uint8_t>> entry;
    Sound sound;
};

// Keyed by the entry's address; the weak link tells a live entry from a new one that reuses
// the address of a freed one. Used on the loop's thread only.
std::map<const void*, CachedSound>& cache() {
    static std::map<const void*, CachedSound> instance;
    return instance;
}

void dropExpired() {
    std::erase_if(cache(), [](const auto& item) { return item.second.entry.expired(); });
}

ClipSounds::Stopper playWithMixer(const std::shared_ptr<const std::vector<uint8_t>>& entry) {
    auto sound = ClipSounds::decoded(entry);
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

Result<Sound> ClipSounds::decoded(const std::shared_ptr<const std::vector<uint8_t>>& entry) {
    if (!entry) {
        return Result<Sound>::failure("empty", "no sound data");
    }
    auto it = cache().find(entry.get());
    if (it != cache().end() && it->second.entry.lock() == entry) {
        return it->second.sound;
    }
    auto sound = Sound::fromAsset(*entry);
    if (!sound) {
        return sound.error();
    }
    dropExpired();
    cache()[entry.get()] = CachedSound{entry, *sound};
    return sound;
}

ClipSounds::Stopper ClipSounds::play(const std::shared_ptr<const std::vector<uint8_t>>& entry) {
    if (player()) {
        return entry ? player()(*entry) : Stopper{};
    }
    return playWithMixer(entry);
}

}  // namespace platform
