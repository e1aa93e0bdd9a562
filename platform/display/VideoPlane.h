#pragma once

#include "platform/core/Result.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Rectangle.h"

namespace platform {

class RenderContext;
class Stage;

// A hardware video plane: a picture the screen shows beneath the whole stage, in its viewport
// (stage pixels), seen wherever nothing on the stage is drawn over it. A device that has planes
// gets them from its host at start; the renderer paints them under the display tree. A plane
// is never hit by the pointer. The picture itself comes from a subclass (a video stream's).
class VideoPlane : public EventDispatcher {
  public:
    VideoPlane() = default;
    ~VideoPlane() override;
    VideoPlane(const VideoPlane&) = delete;
    VideoPlane& operator=(const VideoPlane&) = delete;

    // Empty until placed: nothing shows.
    const Rectangle& viewPort() const { return _viewPort; }
    // A viewport with a negative or non-finite side, or outside the coordinate range, is
    // refused and the plane stays where it was.
    Status setViewPort(const Rectangle& viewPort);

    // The stage that shows this plane, null before the host hands it over.
    Stage* stage() const { return _stage; }

    // Paints the picture into the viewport; the context is clipped to it.
    virtual void paint(RenderContext& context) const = 0;

  protected:
    // The picture changed: its viewport is painted again at the next render.
    void pictureChanged();

  private:
    friend class Stage;

    Stage* _stage = nullptr;
    Rectangle _viewPort;
};

}  // namespace platform
