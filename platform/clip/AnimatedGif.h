#pragma once

#include <memory>
#include <vector>

#include "platform/clip/GifDecoder.h"
#include "platform/core/EventLoop.h"
#include "platform/render/Bitmap.h"

namespace platform {

// An animated GIF as the loader shows it: it plays by itself on the file's own delays, as many
// times as the file says, and offers no timeline to drive. Like a clip, it moves only while it
// is on the stage; stop() (which unloading calls) halts it for good.
class AnimatedGif : public Bitmap {
  public:
    AnimatedGif(std::vector<BitmapDataPtr> frames, std::vector<int> delaysMs, int loops);
    ~AnimatedGif() override;

    // The decoded frames as bitmaps; may run on a worker thread.
    static Result<std::vector<BitmapDataPtr>> makeFrames(const GifAnimation& animation);

    int frameCount() const { return static_cast<int>(_frames.size()); }
    // From 0.
    int frameIndex() const { return _frame; }
    bool isRunning() const { return !_stopped && !_finished; }
    void stop();

  private:
    void onAddedToStage(Event&);
    void onRemovedFromStage(Event&);
    void schedule();
    void step();

    std::vector<BitmapDataPtr> _frames;
    std::vector<int> _delays;
    int _loops;
    int _frame = 0;
    int _playsDone = 0;
    bool _stopped = false;
    bool _finished = false;
    CallHandle _timer = 0;
};

}  // namespace platform
