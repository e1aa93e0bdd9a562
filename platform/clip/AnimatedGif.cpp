#include "platform/clip/AnimatedGif.h"

namespace platform {

AnimatedGif::AnimatedGif(std::shared_ptr<const GifAnimation> animation) : _animation(std::move(animation)) {
    _finished = _animation->frames.size() <= 1;
    addEventListener(Event::ADDED_TO_STAGE, this, &AnimatedGif::onAddedToStage);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &AnimatedGif::onRemovedFromStage);
}

AnimatedGif::~AnimatedGif() {
    if (_timer && hasMainLoop()) {
        mainLoop().cancel(_timer);
    }
}

Rectangle AnimatedGif::contentBounds() const {
    return {0, 0, static_cast<double>(_animation->width), static_cast<double>(_animation->height)};
}

void AnimatedGif::stop() {
    _stopped = true;
    if (_timer && hasMainLoop()) {
        mainLoop().cancel(_timer);
    }
    _timer = 0;
}

void AnimatedGif::onAddedToStage(Event&) {
    schedule();
}

void AnimatedGif::onRemovedFromStage(Event&) {
    // Off the stage the animation waits; back on, the current frame shows its full delay.
    if (_timer && hasMainLoop()) {
        mainLoop().cancel(_timer);
    }
    _timer = 0;
}

void AnimatedGif::schedule() {
    if (!isRunning() || _timer || !hasMainLoop() || !stage()) {
        return;
    }
    _timer = mainLoop().callLater(
        currentFrame().delayMs,
        [this] {
            _timer = 0;
            step();
        },
        lifeToken());
}

void AnimatedGif::step() {
    int last = frameCount() - 1;
    if (_frame < last) {
        ++_frame;
    } else {
        ++_playsDone;
        // loops: -1 plays once, 0 for ever, n plays n more times after the first.
        int loops = _animation->loops;
        if (loops < 0 || (loops > 0 && _playsDone > loops)) {
            _finished = true;
            return;
        }
        _frame = 0;
    }
    invalidate();
    schedule();
}

}  // namespace platform
