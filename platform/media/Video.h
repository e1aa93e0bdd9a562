#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/media/VideoFrameHolder.h"

namespace platform {

class VideoStream;

// Shows the pictures of a video stream, scaled into its box (320 x 240 unless made otherwise,
// then sized like any display object). New pictures come at the video's own rate: when the
// stage ticks slower than the video, each one asks the stage for a render of its own. Not
// interactive: a hit on it goes to the nearest interactive ancestor.
class Video : public DisplayObject {
  public:
    explicit Video(int width = 320, int height = 240);
    ~Video() override;

    // Shows the stream's pictures from now on; none detaches and keeps the last picture.
    void attachStream(const std::shared_ptr<VideoStream>& stream);
    // Lets go of the last picture: nothing shows until the next one.
    void clear();

    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool on);
    // The picture's own size; 0 before the first picture.
    int videoWidth() const;
    int videoHeight() const;
    std::shared_ptr<const VideoFrame> frame() const { return _holder.frame(); }

    bool isInteractive() const override { return false; }
    Rectangle contentBounds() const override;
    void drawContent(RenderContext& context) const override;

  private:
    void pictureChanged();

    double _boxWidth;
    double _boxHeight;
    bool _smoothing = false;
    VideoFrameHolder _holder;
    std::weak_ptr<VideoStream> _stream;
};

using VideoPtr = std::shared_ptr<Video>;

}  // namespace platform
