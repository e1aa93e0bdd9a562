#include "platform/media/VideoFrameHolder.h"

#include "platform/media/VideoStream.h"

namespace platform {

VideoFrameHolder::~VideoFrameHolder() {
    detach();
}

void VideoFrameHolder::attach(VideoStream* stream) {
    detach();
    if (!stream) {
        return;
    }
    _stream = stream;
    _streamLife = stream->lifeToken();
    ListenerOptions options;
    options.owner = this;
    options.life = lifeToken();
    _listener = stream->addEventListener(
        VideoStream::FRAME, [this](Event&) { take(_stream->currentFrame()); }, options);
    if (auto current = stream->currentFrame()) {
        take(std::move(current));
    }
}

VideoStream* VideoFrameHolder::stream() const {
    return _streamLife.expired() ? nullptr : _stream;
}

void VideoFrameHolder::clear() {
    if (_frame) {
        take(nullptr);
    }
}

void VideoFrameHolder::take(std::shared_ptr<const VideoFrame> frame) {
    _frame = std::move(frame);
    ++_version;
    if (_onChange) {
        _onChange();
    }
}

void VideoFrameHolder::detach() {
    if (_stream && !_streamLife.expired()) {
        _stream->removeEventListener(_listener);
    }
    _stream = nullptr;
    _streamLife.reset();
    _listener = 0;
}

}  // namespace platform
