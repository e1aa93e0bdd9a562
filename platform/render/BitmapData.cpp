#include "platform/render/BitmapData.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObject.h"
#include "platform/render/PixelOps.h"
#include "platform/render/RenderContext.h"
#include "platform/render/TreePainter.h"

namespace platform {
namespace {

// The integer pixel rectangle of r inside a w x h bitmap.
struct PixelRect {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelRect clampRect(const Rectangle& r, int w, int h) {
    auto clampTo = [](double v, int hi) {
        if (!(v > 0)) {
            return 0;
        }
        return v >= hi ? hi : static_cast<int>(std::floor(v));
    };
    return {clampTo(r.x, w), clampTo(r.y, h), clampTo(r.x + r.width, w), clampTo(r.y + r.height, h)};
}

}  // namespace

Status ImageLimits::check(int64_t width, int64_t height) const {
    if (width <= 0 || height <= 0) {
        return Status::failure("size", "bitmap size must be positive");
    }
    if (width > maxSide || height > maxSide || width * height > maxPixels) {
        return Status::failure("too-large", "bitmap of " + std::to_string(width) + " x " +
                                                std::to_string(height) + " pixels is over the size limit");
    }
    return Status::success();
}

Result<std::shared_ptr<BitmapData>> BitmapData::create(int width, int height, bool transparent,
                                                       uint32_t fillColor, const ImageLimits& limits) {
    if (Status s = limits.check(width, height); !s) {
        trace("BitmapData: " + s.error().describe());
        return s.error();
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        trace("BitmapData: out of memory for " + std::to_string(width) + " x " + std::to_string(height));
        return Error{"memory", "cannot allocate the bitmap"};
    }
    std::shared_ptr<BitmapData> bitmap(new BitmapData(width, height, transparent, surface));
    uint32_t fill = transparent ? fillColor : (fillColor | 0xFF000000u);
    if (fill != 0) {
        bitmap->fillRect(bitmap->rect(), fill);
    }
    bitmap->_version = 0;
    return bitmap;
}

BitmapData::BitmapData(int width, int height, bool transparent, cairo_surface_t* surface)
    : _width(width), _height(height), _transparent(transparent), _surface(surface) {}

BitmapData::~BitmapData() {
    if (_surface) {
        cairo_surface_destroy(_surface);
    }
}

const uint8_t* BitmapData::pixels() const {
    if (!_surface) {
        return nullptr;
    }
    cairo_surface_flush(_surface);
    return cairo_image_surface_get_data(_surface);
}

uint8_t* BitmapData::mutablePixels() {
    if (!_surface) {
        return nullptr;
    }
    cairo_surface_flush(_surface);
    return cairo_image_surface_get_data(_surface);
}

int BitmapData::stride() const {
    return _surface ? cairo_image_surface_get_stride(_surface) : 0;
}

void BitmapData::markChanged() {
    if (_surface) {
        cairo_surface_mark_dirty(_surface);
        changed();
    }
}

void BitmapData::changed() {
    ++_version;
    for (DisplayObject* view : _views) {
        view->invalidate();
    }
}

void BitmapData::addView(DisplayObject* view) {
    if (std::find(_views.begin(), _views.end(), view) == _views.end()) {
        _views.push_back(view);
    }
}

void BitmapData::removeView(DisplayObject* view) {
    std::erase(_views, view);
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) {
        return 0;
    }
    const uint8_t* row = pixels() + static_cast<std::ptrdiff_t>(y) * stride();
    uint32_t p;
    std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return _transparent ? unpremultiply(p) : (p | 0xFF000000u);
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    uint32_t alpha = _transparent ? (getPixel32(x, y) & 0xFF000000u) : 0xFF000000u;
    setPixel32(x, y, alpha | (rgb & 0xFFFFFF));
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    uint32_t p = _transparent ? premultiply(argb) : (argb | 0xFF000000u);
    uint8_t* row = mutablePixels() + static_cast<std::ptrdiff_t>(y) * stride();
    std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &p, 4);
    markChanged();
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    if (!_surface) {
        return;
    }
    PixelRect r = clampRect(rect, _width, _height);
    if (r.empty()) {
        return;
    }
    cairo_t* cr = cairo_create(_surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    uint32_t c = _transparent ? argb : (argb | 0xFF000000u);
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
    cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    cairo_fill(cr);
    cairo_destroy(cr);
    changed();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint) {
    if (!_surface || !source._surface) {
        return;
    }
    bool finite = std::isfinite(sourceRect.x) && std::isfinite(sourceRect.y) && std::isfinite(destPoint.x) &&
                  std::isfinite(destPoint.y);
    PixelRect s = clampRect(sourceRect, source._width, source._height);
    if (!finite || s.empty()) {
        return;
    }
    // Pixels cut off by the source's edges leave the rest where they would have been.
    double dx = std::floor(destPoint.x) + (s.x0 - std::floor(sourceRect.x));
    double dy = std::floor(destPoint.y) + (s.y0 - std::floor(sourceRect.y));
    cairo_t* cr = cairo_create(_surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source._surface, dx - s.x0, dy - s.y0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, dx, dy, s.x1 - s.x0, s.y1 - s.y0);
    cairo_fill(cr);
    cairo_destroy(cr);
    changed();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      bool smoothing) {
    if (!_surface || !drawableMatrix(matrix)) {
        return;
    }
    cairo_t* cr = cairo_create(_surface);
    TreePainter painter(cr, StageQuality::High);
    painter.setSmoothAll(smoothing);
    painter.setWorldToDevice(matrix * source.concatenatedMatrix().inverted());
    painter.paintContentOnly(source, matrix, colorTransform ? *colorTransform : ColorTransform{});
    cairo_destroy(cr);
    changed();
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      bool smoothing) {
    if (!_surface || !source._surface || !drawableMatrix(matrix)) {
        return;
    }
    cairo_t* cr = cairo_create(_surface);
    bool grouped = colorTransform && !colorTransform->isIdentity();
    if (grouped) {
        cairo_push_group(cr);
    }
    cairo_matrix_t cm = toCairoMatrix(matrix);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, source._surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, source._width, source._height);
    cairo_fill(cr);
    if (grouped) {
        cairo_pattern_t* group = cairo_pop_group(cr);
        cairo_surface_t* groupSurface = nullptr;
        cairo_pattern_get_surface(group, &groupSurface);
        applyColorTransform(groupSurface, *colorTransform);
        cairo_identity_matrix(cr);
        cairo_set_source(cr, group);
        cairo_paint(cr);
        cairo_pattern_destroy(group);
    }
    cairo_destroy(cr);
    changed();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (!_surface) {
        return nullptr;
    }
    auto copy = create(_width, _height, _transparent, 0);
    if (!copy) {
        return nullptr;
    }
    (*copy)->copyPixels(*this, rect(), {0, 0});
    (*copy)->_version = 0;
    return *copy;
}

void BitmapData::dispose() {
    if (!_surface) {
        return;
    }
    cairo_surface_destroy(_surface);
    _surface = nullptr;
    _width = _height = 0;
    changed();
}

Status BitmapData::writePng(const std::string& path) const {
    if (!_surface) {
        return Status::failure("disposed", "cannot write a disposed bitmap");
    }
    cairo_status_t s = cairo_surface_write_to_png(_surface, path.c_str());
    if (s != CAIRO_STATUS_SUCCESS) {
        std::string message = "cannot write " + path + ": " + cairo_status_to_string(s);
        trace("BitmapData: " + message);
        return Status::failure("io", message);
    }
    return Status::success();
}

}  // namespace platform
