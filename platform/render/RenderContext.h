#pragma once

#include <cairo.h>

#include "platform/display/Stage.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

namespace platform {

class BitmapData;
class CoverageCache;

// What a display object's own drawing code gets from the painter: the Cairo context, already
// set to the object's transform, the colour transform its colours still need, the quality,
// and whether the drawing is a mask (only the covered area counts).
class RenderContext {
  public:
    RenderContext(cairo_t* cr, StageQuality quality);

    cairo_t* cairo() const { return _cr; }
    StageQuality quality() const { return _quality; }

    // The object's transform to device pixels, as set on the Cairo context.
    const Matrix& matrix() const { return _matrix; }
    void setMatrix(const Matrix& m);

    // The colour transform that drawn colours must still go through; identity when the painter
    // applies the transform to the finished pixels instead.
    const ColorTransform& colorTransform() const { return _colorTransform; }
    void setColorTransform(const ColorTransform& ct) { _colorTransform = ct; }

    bool maskMode() const { return _maskMode; }
    void setMaskMode(bool on) { _maskMode = on; }

    // With smoothing forced on (a smoothed BitmapData.draw), every bitmap is smoothed.
    bool smoothAll() const { return _smoothAll; }
    void setSmoothAll(bool on) { _smoothAll = on; }

    // Where fills and strokes drawn again and again keep their coverage; none by default.
    CoverageCache* coverageCache() const { return _coverage; }
    void setCoverageCache(CoverageCache* cache) { _coverage = cache; }

    cairo_antialias_t antialias() const;
    cairo_filter_t bitmapFilter(bool smoothing) const;

    // Sets the source to a colour (0xRRGGBB, alpha 0..1) through the colour transform; opaque
    // black in mask mode.
    void setSourceColor(uint32_t rgb, double alpha) const;
    // The colour through the colour transform, as unmultiplied 0xAARRGGBB.
    uint32_t transformColor(uint32_t rgb, double alpha) const;

    // Paints a bitmap's pixels at the local rectangle (0, 0, width, height).
    void paintBitmap(const BitmapData& bitmap, bool smoothing) const;

  private:
    cairo_t* _cr;
    StageQuality _quality;
    Matrix _matrix;
    ColorTransform _colorTransform;
    bool _maskMode = false;
    bool _smoothAll = false;
    CoverageCache* _coverage = nullptr;
};

// A new image surface over the pixels of a shared one, to draw from: Cairo and pixman keep
// counts on a source image that are not safe to change from two threads at once, so each
// drawing takes its own. The caller destroys it; the shared surface must outlive it.
cairo_surface_t* privateView(cairo_surface_t* shared);

// Our matrix as Cairo's.
cairo_matrix_t toCairoMatrix(const Matrix& m);
// Whether a transform can be drawn through (finite and invertible).
bool drawableMatrix(const Matrix& m);

}  // namespace platform
