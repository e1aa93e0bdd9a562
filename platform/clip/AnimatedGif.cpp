#include "platform/clip/AnimatedGif.h"

namespace platform {

AnimatedGif::AnimatedGif(std::vector<BitmapDataPtr> frames, std::vector<int> delaysMs, int loops)
    : Bitmap(frames.empty() ? nullptr : frames.front()),
      _frames(std::move(frames)),
      _delays(std::move(delaysMs)),
      _loops(loops) {
    _finished = _frames.size() <= 1;
    addEventListener(Event::ADDED_TO_STAGE, this, &AnimatedGif::onAddedToStage);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &AnimatedGif::onRemovedFromStage);
}

AnimatedGif::~AnimatedGif() {
    if (_timer && hasMainLoop()) {
        mainLoop().cancel(_timer);
    }
}

Result<std::vector<BitmapDataPtr>> AnimatedGif::makeFrames(const GifAnimation& animation) {
    std::vector<BitmapDataPtr> frames;
    for (const GifFrame& frame : animation.frames) {
        auto data = BitmapData::create(animation.width, animation.height, true, 0);
        if (!data) {
            return data.error();
        }
        BitmapData& bitmap = *data.value();
        uint8_t* rows = bitmap.mutablePixels();
        for (int y = 0; y < animation.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(rows + size_t(y) * bitmap.stride());
            for (int x = 0; x < animation.width; ++x) {
                const uint8_t* p = &frame.rgba[(size_t(y) * animation.width + x) * 4];
                uint32_t a = p[3];
                // Premultiplied, as the renderer keeps its pixels.
                row[x] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
            }
        }
        bitmap.markChanged();
        frames.push_back(data.value());
    }
    return frames;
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
        _delays[_frame],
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
        if (_loops < 0 || (_loops > 0 && _playsDone > _loops)) {
            _finished = true;
            return;
        }
        _frame = 0;
    }
    setBitmapData(_frames[_frame]);
    schedule();
}

}  // namespace platform
