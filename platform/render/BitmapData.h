#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class DisplayObject;

// Size limits for any pixel buffer the platform allocates: one side, and the whole area.
struct ImageLimits {
    int maxSide = 8192;
    int64_t maxPixels = int64_t{4096} * 4096;

    Status check(int64_t width, int64_t height) const;
};

// A rectangle of pixels, premultiplied ARGB in native byte order (Cairo's ARGB32). An opaque
// bitmap keeps every alpha at 0xFF. Colours in and out of the accessors are unmultiplied
// 0xAARRGGBB. Several Bitmap views may show one BitmapData; they are told of every change.
// After dispose() the bitmap is 0 x 0 and every call does nothing.
class BitmapData : public std::enable_shared_from_this<BitmapData> {
  public:
    // Fails when the size is not positive or is over the limits.
    static Result<std::shared_ptr<BitmapData>> create(int width, int height, bool transparent = true,
                                                      uint32_t fillColor = 0xFFFFFFFF,
                                                      const ImageLimits& limits = {});

    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;
    ~BitmapData();

    int width() const { return _width; }
    int height() const { return _height; }
    bool transparent() const { return _transparent; }
    bool disposed() const { return _surface == nullptr; }
    Rectangle rect() const { return {0, 0, static_cast<double>(_width), static_cast<double>(_height)}; }

    // Outside the bitmap, getters give 0 and setters do nothing.
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    uint32_t getPixel32(int x, int y) const;
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);

    // Replaces the pixels of a rectangle with one colour, no blending.
    void fillRect(const Rectangle& rect, uint32_t argb);
    // Replaces pixels with those of source's rectangle, placed at destPoint; no blending.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint);
    // Paints a display object's content (its own transform, alpha and colour transform left out)
    // or a bitmap over this one through a matrix and an optional colour transform.
    void draw(const DisplayObject& source, const Matrix& matrix = {},
              const ColorTransform* colorTransform = nullptr, bool smoothing = false);
    void draw(const BitmapData& source, const Matrix& matrix = {},
              const ColorTransform* colorTransform = nullptr, bool smoothing = false);

    std::shared_ptr<BitmapData> clone() const;
    void dispose();

    Status writePng(const std::string& path) const;

    // Raw access for painting and for hosts that upload frames; null after dispose().
    cairo_surface_t* surface() const { return _surface; }
    const uint8_t* pixels() const;
    uint8_t* mutablePixels();
    int stride() const;
    // Call after writing through mutablePixels(), so views redraw.
    void markChanged();

    // Bumped at every change of the pixels.
    uint64_t version() const { return _version; }

    // Display objects that show this bitmap register here to be invalidated on changes.
    void addView(DisplayObject* view);
    void removeView(DisplayObject* view);

  private:
    BitmapData(int width, int height, bool transparent, cairo_surface_t* surface);
    void changed();

    int _width;
    int _height;
    bool _transparent;
    cairo_surface_t* _surface;
    uint64_t _version = 0;
    std::vector<DisplayObject*> _views;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace platform
