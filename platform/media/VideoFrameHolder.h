#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/VideoFrame.h"

namespace platform {

class VideoStream;

// Keeps the picture a video display shows: attached to a stream, it takes each new picture;
// detached or with its stream closed, it keeps the last one until cleared.
class VideoFrameHolder : public Object {
  public:
    VideoFrameHolder() = default;
    ~VideoFrameHolder() override;
    VideoFrameHolder(const VideoFrameHolder&) = delete;
    VideoFrameHolder& operator=(const VideoFrameHolder&) = delete;

    // Takes the stream's pictures from now on, starting with its current one; none detaches.
    void attach(VideoStream* stream);
    VideoStream* stream() const;
    // Lets go of the picture held.
    void clear();

    std::shared_ptr<const VideoFrame> frame() const { return _frame; }
    // Changes whenever the picture held changes, so a drawing can tell it is stale.
    uint64_t version() const { return _version; }
    // Runs after every change of the picture held.
    void setChangeHandler(std::function<void()> handler) { _onChange = std::move(handler); }

  private:
    void take(std::shared_ptr<const VideoFrame> frame);
    void detach();

    VideoStream* _stream = nullptr;
    std::weak_ptr<void> _streamLife;
    ListenerId _listener = 0;
    std::shared_ptr<const VideoFrame> _frame;
    uint64_t _version = 0;
    std::function<void()> _onChange;
};

}  // namespace platform
