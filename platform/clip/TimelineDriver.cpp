#include "platform/clip/TimelineDriver.h"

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
    // The clips are gathered first: frame actions may change the tree while clips advance.
    std::vector<std::weak_ptr<MovieClip>> clips;
    std::vector<const DisplayObjectContainer*> pending{&stage};
    while (!pending.empty()) {
        const DisplayObjectContainer* container = pending.back();
        pending.pop_back();
        const auto& children = container->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (auto* inner = dynamic_cast<const DisplayObjectContainer*>(it->get())) {
                pending.push_back(inner);
            }
        }
        if (auto* clip = dynamic_cast<const MovieClip*>(container)) {
            clips.push_back(
                std::static_pointer_cast<MovieClip>(const_cast<MovieClip*>(clip)->sharedFromThis()));
        }
    }
    for (auto& weak : clips) {
        if (auto clip = weak.lock(); clip && clip->stage() == &stage) {
            clip->advanceTimeline();
        }
    }
}

}  // namespace platform
