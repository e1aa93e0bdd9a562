#include "platform/media/Video.h"

#include <cairo.h>

#include "platform/display/Stage.h"
#include "platform/media/VideoStream.h"
#include "platform/render/RenderContext.h"

namespace platform {

Video::Video(int width, int height)
    : _boxWidth(width > 0 ? width : 320), _boxHeight(height > 0 ? height : 240) {
    _holder.setChangeHandler([this] { pictureChanged(); });
}

Video::~Video() = default;

void Video::attachStream(const std::shared_ptr<VideoStream>& stream) {
    _stream = stream;
    _holder.attach(stream.get());
}

void Video::clear() {
    _holder.clear();
}

void Video::setSmoothing(bool on) {
    if (on != _smoothing) {
        _smoothing = on;
        invalidate();
    }
}

int Video::videoWidth() const {
    return _holder.frame() ? _holder.frame()->width() : 0;
}

int Video::videoHeight() const {
    return _holder.frame() ? _holder.frame()->height() : 0;
}

Rectangle Video::contentBounds() const {
    return Rectangle{0, 0, _boxWidth, _boxHeight};
}

void Video::pictureChanged() {
    invalidate();
    Stage* onStage = stage();
    auto stream = _stream.lock();
    if (!onStage || !stream) {
        return;
    }
    // The stage renders at its ticks; a video faster than the ticks gets renders of its own.
    if (onStage->frameRate() + 0.5 < stream->metaData().frameRate) {
        onStage->invalidateNow();
        onStage->renderIfRequested();
    }
}

void Video::drawContent(RenderContext& context) const {
    std::shared_ptr<const VideoFrame> picture = _holder.frame();
    if (!picture) {
        return;
    }
    cairo_t* cr = context.cairo();
    // The frame stays alive for the whole drawing; Cairo only reads it.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(const_cast<uint8_t*>(picture->data()), CAIRO_FORMAT_ARGB32,
                                            picture->width(), picture->height(), picture->stride());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_save(cr);
        cairo_scale(cr, _boxWidth / picture->width(), _boxHeight / picture->height());
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), context.bitmapFilter(_smoothing));
        cairo_rectangle(cr, 0, 0, picture->width(), picture->height());
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(surface);
}

}  // namespace platform
