#pragma once

#include <functional>
#include <memory>

#include "platform/core/EventLoop.h"
#include "platform/display/Stage.h"

namespace platform {

struct PlatformOptions {
    // Virtual clock (tests, scripted runs) or the real one (desktop).
    bool virtualClock = true;
    int stageWidth = 750;
    int stageHeight = 1334;
    double frameRate = 30;
};

// The one object a host creates: the loop, the stage and the frame tick. Each tick advances
// the playing timelines, sends the frame notice to every listener, steps the tweens and, if
// anything changed, renders once.
//
// The process-wide services, each reached one way only:
// - the loop: mainLoop() (platform/core), which the Platform sets to its own loop();
//   hasMainLoop() says whether there is one;
// - the Platform itself, for the modules above it that hook into its tick: current();
// - the tweens: TweenEngine::instance(), stepped by the tick and cleared when the Platform ends;
// - the timelines: TimelineDriver (platform/clip), installed on current() by the first clip;
// - the workers and the count of work under way: WorkerPool::shared(), PendingWork;
// - the sound output: AudioMixer::current(), set by the host that opens the device;
// - the storage folders: storageRoots(), set by the host;
// - the device: Capabilities, NativeApplication::instance(), NativeServices::instance();
// - the caches: TextLayout::make() and clearCache() (laid-out text), ClipSounds::decoded()
//   (library sounds), FontTable (the font map), each private to its module;
// - the screen and transition classes: tirvel::display::ClassRegistry::instance().
class Platform {
  public:
    explicit Platform(PlatformOptions options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform& current();
    static bool exists();

    EventLoop& loop() { return *_loop; }
    Stage& stage() { return *_stage; }
    const StagePtr& stagePtr() const { return _stage; }

    // Advances the timelines of the clips on the stage; set by the clip module.
    void setTimelineHook(std::function<void()> hook) { _timelineHook = std::move(hook); }
    // Draws the stage; set by the host. Runs at the end of a tick when the stage changed,
    // and right after an input event that asked for it.
    void setRenderHook(std::function<void()> hook);

    // One frame tick, as the loop runs it at the frame rate.
    void tick();
    int64_t renderCount() const { return _renders; }

  private:
    void render();

    std::unique_ptr<EventLoop> _loop;
    StagePtr _stage;
    std::function<void()> _timelineHook;
    std::function<void()> _renderHook;
    int64_t _renders = 0;
};

}  // namespace platform
