#include "platform/clip/TimelineDriver.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/clip/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Platform.h"

namespace platform {

namespace {

// Expires with the hook the current Platform holds, so a new Platform gets its own.
std::weak_ptr<void> gInstalled;
Platform* gPlatform = nullptr;

// The enrolled clips by stage order: iterating the map goes parents first. Clips withdraw in
// their destructor, so an entry never outlives its clip; the weak pointer lets a tick keep a
// clip alive while its actions run.
std::map<uint64_t, std::weak_ptr<MovieClip>>& registry() {
    // Never destroyed: clips that outlive main() still withdraw from it.
    static auto* clips = new std::map<uint64_t, std::weak_ptr<MovieClip>>();
    return *clips;
}

uint64_t gStageOrder = 0;

}  // namespace

void TimelineDriver::ensureInstalled() {
    if (!Platform::exists()) {
        return;
    }
    Platform* platform = &Platform::current();
    if (platform == gPlatform && !gInstalled.expired()) {
        return;
    }
    auto token = std::make_shared<char>(0);
    gInstalled = token;
    gPlatform = platform;
    platform->setTimelineHook([token, platform] { TimelineDriver::tick(platform->stage()); });
}

void TimelineDriver::tick(Stage& stage) {
    auto& clips = registry();
    // Taken first: frame actions may put clips on the stage or take them off while clips
    // advance. A clip enrolled meanwhile waits for the next tick.
    std::vector<std::shared_ptr<MovieClip>> due;
    due.reserve(clips.size());
    for (const auto& [order, weak] : clips) {
        if (auto clip = weak.lock(); clip && clip->stage() == &stage) {
            due.push_back(std::move(clip));
        }
    }
    for (const auto& clip : due) {
        if (clip->stage() == &stage) {
            clip->advanceTimeline();
        }
        if (!clip->wantsTicks()) {
            withdraw(*clip);
        }
    }
}

void TimelineDriver::enrol(MovieClip& clip) {
    auto [it, added] = registry().try_emplace(clip.stageOrder());
    if (added) {
        it->second = std::static_pointer_cast<MovieClip>(clip.sharedFromThis());
    }
}

void TimelineDriver::withdraw(MovieClip& clip) {
    registry().erase(clip.stageOrder());
}

uint64_t TimelineDriver::nextStageOrder() {
    return ++gStageOrder;
}

size_t TimelineDriver::enrolled() {
    return registry().size();
}

}  // namespace platform
