#include "platform/media/StageVideo.h"

#include <cairo.h>

#include "platform/display/Stage.h"
#include "platform/media/VideoStream.h"
#include "platform/render/RenderContext.h"

namespace platform {

StageVideo::StageVideo() {
    _holder.setChangeHandler([this] { onPicture(); });
}

StageVideo::~StageVideo() = default;

void StageVideo::attachStream(const std::shared_ptr<VideoStream>& stream) {
    _stream = stream;
    _holder.attach(stream.get());
}

void StageVideo::clear() {
    _holder.clear();
}

int StageVideo::videoWidth() const {
    return _holder.frame() ? _holder.frame()->width() : 0;
}

int StageVideo::videoHeight() const {
    return _holder.frame() ? _holder.frame()->height() : 0;
}

void StageVideo::onPicture() {
    pictureChanged();
    Stage* onStage = stage();
    auto stream = _stream.lock();
    if (!onStage || !stream) {
        return;
    }
    if (onStage->frameRate() + 0.5 < stream->metaData().frameRate) {
        onStage->invalidateNow();
        onStage->renderIfRequested();
    }
}

void StageVideo::paint(RenderContext& context) const {
    std::shared_ptr<const VideoFrame> picture = _holder.frame();
    const Rectangle& port = viewPort();
    if (!picture || port.isEmpty()) {
        return;
    }
    cairo_t* cr = context.cairo();
    // The frame stays alive for the whole drawing; Cairo only reads it.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(const_cast<uint8_t*>(picture->data()), CAIRO_FORMAT_ARGB32,
                                            picture->width(), picture->height(), picture->stride());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_save(cr);
        cairo_translate(cr, port.x, port.y);
        cairo_scale(cr, port.width / picture->width(), port.height / picture->height());
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), context.bitmapFilter(true));
        cairo_rectangle(cr, 0, 0, picture->width(), picture->height());
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(surface);
}

}  // namespace platform
