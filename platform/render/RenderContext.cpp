#include "platform/render/RenderContext.h"

#include <cmath>

#include "platform/render/BitmapData.h"

namespace platform {

cairo_matrix_t toCairoMatrix(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

cairo_surface_t* privateView(cairo_surface_t* shared) {
    if (cairo_surface_get_type(shared) != CAIRO_SURFACE_TYPE_IMAGE) {
        return cairo_surface_reference(shared);
    }
    cairo_surface_t* view = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(shared), cairo_image_surface_get_format(shared),
        cairo_image_surface_get_width(shared), cairo_image_surface_get_height(shared),
        cairo_image_surface_get_stride(shared));
    double x = 0, y = 0;
    cairo_surface_get_device_offset(shared, &x, &y);
    cairo_surface_set_device_offset(view, x, y);
    return view;
}

bool drawableMatrix(const Matrix& m) {
    double det = m.determinant();
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty) && std::isfinite(det) && std::abs(det) > 1e-12;
}

RenderContext::RenderContext(cairo_t* cr, StageQuality quality) : _cr(cr), _quality(quality) {
    cairo_set_antialias(cr, antialias());
}

void RenderContext::setMatrix(const Matrix& m) {
    _matrix = m;
    cairo_matrix_t c = toCairoMatrix(m);
    cairo_set_matrix(_cr, &c);
}

cairo_antialias_t RenderContext::antialias() const {
    switch (_quality) {
        case StageQuality::Low:
            return CAIRO_ANTIALIAS_NONE;
        case StageQuality::Medium:
            return CAIRO_ANTIALIAS_FAST;
        case StageQuality::High:
            return CAIRO_ANTIALIAS_GOOD;
        case StageQuality::Best:
            return CAIRO_ANTIALIAS_BEST;
    }
    return CAIRO_ANTIALIAS_GOOD;
}

cairo_filter_t RenderContext::bitmapFilter(bool smoothing) const {
    if (!(smoothing || _smoothAll)) {
        return CAIRO_FILTER_NEAREST;
    }
    switch (_quality) {
        case StageQuality::Low:
            return CAIRO_FILTER_NEAREST;
        case StageQuality::Medium:
            return CAIRO_FILTER_BILINEAR;
        case StageQuality::High:
            return CAIRO_FILTER_GOOD;
        case StageQuality::Best:
            return CAIRO_FILTER_BEST;
    }
    return CAIRO_FILTER_GOOD;
}

uint32_t RenderContext::transformColor(uint32_t rgb, double alpha) const {
    const ColorTransform& ct = _colorTransform;
    uint32_t a = ColorTransform::applyChannel(alpha * 255.0, ct.alphaMultiplier, ct.alphaOffset);
    uint32_t r = ColorTransform::applyChannel((rgb >> 16) & 0xFF, ct.redMultiplier, ct.redOffset);
    uint32_t g = ColorTransform::applyChannel((rgb >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset);
    uint32_t b = ColorTransform::applyChannel(rgb & 0xFF, ct.blueMultiplier, ct.blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void RenderContext::setSourceColor(uint32_t rgb, double alpha) const {
    if (_maskMode) {
        cairo_set_source_rgba(_cr, 0, 0, 0, 1);
        return;
    }
    if (_colorTransform.isIdentity()) {
        cairo_set_source_rgba(_cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                              (rgb & 0xFF) / 255.0, alpha);
        return;
    }
    uint32_t c = transformColor(rgb, alpha);
    cairo_set_source_rgba(_cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
}

void RenderContext::paintBitmap(const BitmapData& bitmap, bool smoothing) const {
    if (!bitmap.surface()) {
        return;
    }
    cairo_surface_t* view = privateView(bitmap.surface());
    cairo_set_source_surface(_cr, view, 0, 0);
    cairo_surface_destroy(view);
    cairo_pattern_set_filter(cairo_get_source(_cr), bitmapFilter(smoothing));
    cairo_rectangle(_cr, 0, 0, bitmap.width(), bitmap.height());
    cairo_fill(_cr);
}

}  // namespace platform
