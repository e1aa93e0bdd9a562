#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip/ClipModel.h"
#include "platform/core/Result.h"
#include "platform/display/Sprite.h"

namespace platform {

class SymbolBuilder;

// A container with frames: the display object of a clip symbol or of a loaded clip document.
// Frames count from 1. A new clip plays from frame 1; the stage's frame tick moves a playing
// clip that is on the stage one frame on, back to frame 1 after the last. Children that live on
// a span of frames are created when the span is entered and removed when it is left. Entering
// a frame (by a tick or by a goto to another frame) creates its children, then runs its actions.
class MovieClip : public Sprite {
  public:
    using FrameAction = std::function<void()>;

    MovieClip();
    ~MovieClip() override;

    int currentFrame() const { return _current; }
    int totalFrames() const;
    // The label of the current frame, or of the nearest labelled frame before it; empty if none.
    std::string currentLabel() const;
    bool isPlaying() const { return _playing; }

    void play();
    void stop();
    // A number past the end means the last frame, below 1 the first.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    // An unknown label is a failure, and nothing moves.
    Status gotoAndStop(std::string_view label);
    Status gotoAndPlay(std::string_view label);
    void nextFrame();
    void prevFrame();

    // Code's action for a frame: it takes the place of all the frame's authored actions and
    // stays until it is replaced. An empty function leaves the frame with no action at all.
    void setFrameAction(int frame, FrameAction action);

    // One frame tick; the timeline driver calls it for the clips on the stage that play or
    // are new.
    void advanceTimeline();
    // On a stage, and playing or new: the next tick has something to do.
    bool wantsTicks() const;
    // The clip's place in the order of entries onto the stage; the driver files it under it.
    uint64_t stageOrder() const { return _stageOrder; }
    // Stops this clip, every clip inside it and every sound they started.
    void stopAll();

    // Set up by the symbol builder: the clip's frames come from symbol, its children are built
    // with builder, inheriting style. Enters frame 1.
    void attachTimeline(std::shared_ptr<const SymbolBuilder> builder, const clip::Symbol* symbol,
                        const clip::Style& style);
    // A sound a frame action started; stopAll() stops it.
    void addPlayingSound(std::function<void()> stopper);

  protected:
    void stageChanged() override;
    // Called once the library has filled a bound class with its symbol's children.
    virtual void childrenReady() {}
    friend class SymbolBuilder;

  private:
    void setPlaying(bool playing);
    void enterFrame(int frame);
    void updateChildren(int frame);
    void applyKeys(const clip::Node& node, DisplayObject& object, int frame) const;
    void runActions(int frame);
    void runAuthored(const clip::FrameAction& action);
    std::optional<int> labelFrame(std::string_view label) const;

    std::shared_ptr<const SymbolBuilder> _builder;
    const clip::Symbol* _symbol = nullptr;
    clip::Style _style;
    std::vector<DisplayObjectPtr> _live;
    std::vector<bool> _dropped;
    std::map<int, FrameAction> _codeActions;
    std::vector<std::function<void()>> _sounds;
    int _current = 1;
    bool _playing = true;
    // Made since the last tick: the next tick shows frame 1 instead of moving on.
    bool _fresh = true;
    int _entering = 0;
    uint64_t _stageOrder = 0;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
