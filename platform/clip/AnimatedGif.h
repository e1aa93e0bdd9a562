#pragma once

#include <memory>

#include "platform/clip/GifDecoder.h"
#include "platform/core/EventLoop.h"
#include "platform/display/DisplayObject.h"

namespace platform {

// An animated GIF as the loader shows it: it plays by itself on the file's own delays, as many
// times as the file says, and offers no timeline to drive. Like a clip, it moves only while it
// is on the stage; stop() (which unloading calls) halts it for good.
class AnimatedGif : public DisplayObject {
  public:
    explicit AnimatedGif(std::shared_ptr<const GifAnimation> animation);
    ~AnimatedGif() override;

    int frameCount() const { return static_cast<int>(_animation->frames.size()); }
    // From 0.
    int frameIndex() const { return _frame; }
    const GifFrame& currentFrame() const { return _animation->frames[_frame]; }
    int pixelWidth() const { return _animation->width; }
    int pixelHeight() const { return _animation->height; }
    bool isRunning() const { return !_stopped && !_finished; }
    void stop();

    bool isInteractive() const override { return false; }
    Rectangle contentBounds() const override;

  private:
    void onAddedToStage(Event&);
    void onRemovedFromStage(Event&);
    void schedule();
    void step();

    std::shared_ptr<const GifAnimation> _animation;
    int _frame = 0;
    int _playsDone = 0;
    bool _stopped = false;
    bool _finished = false;
    CallHandle _timer = 0;
};

}  // namespace platform
