#pragma once

#include <memory>

#include "platform/display/VideoPlane.h"
#include "platform/media/VideoFrameHolder.h"

namespace platform {

class VideoStream;

// The hardware video plane of a desktop or headless device: it shows a video stream's pictures
// beneath the stage, scaled to its viewport with smoothing. New pictures come at the video's own
// rate; when the stage ticks slower than the video, each one asks for a render of its own.
class StageVideo : public VideoPlane {
  public:
    StageVideo();
    ~StageVideo() override;

    // Shows the stream's pictures from now on; none detaches and keeps the last picture.
    void attachStream(const std::shared_ptr<VideoStream>& stream);
    // Lets go of the last picture: nothing shows until the next one.
    void clear();

    // The picture's own size; 0 before the first picture.
    int videoWidth() const;
    int videoHeight() const;
    std::shared_ptr<const VideoFrame> frame() const { return _holder.frame(); }

    void paint(RenderContext& context) const override;

  private:
    void onPicture();

    VideoFrameHolder _holder;
    std::weak_ptr<VideoStream> _stream;
};

using StageVideoPtr = std::shared_ptr<StageVideo>;

}  // namespace platform
