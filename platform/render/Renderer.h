#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/display/Stage.h"
#include "platform/render/BitmapCache.h"
#include "platform/render/BitmapData.h"
#include "platform/render/TreePainter.h"

namespace platform {

// What one render() call did.
struct RenderStats {
    // False when nothing had changed (or nothing visible did): no pixel was touched.
    bool drew = false;
    bool fullRedraw = false;
    // Bounds of the redrawn area, in device pixels.
    Rectangle damage;
    int damageRects = 0;
    int objectsPainted = 0;
    // Cached pictures (cacheAsBitmap) drawn anew.
    int cacheRenders = 0;
};

// Draws a stage's display tree into an opaque ARGB image at device pixels, one pixel per stage
// unit, over the stage's video planes. Only changed areas are redrawn: the damage of a frame is
// the union of the last drawn and the new bounds of every object that changed, with the areas
// where a plane moved or showed a new picture, and drawing is clipped to it.
class Renderer {
  public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    RenderStats render(Stage& stage);
    // Forgets the last frame: the next render draws everything.
    void invalidateAll() { _fullNext = true; }

    // The colour under everything, 0xRRGGBB.
    uint32_t background() const { return _background; }
    void setBackground(uint32_t rgb);

    // The frame. Premultiplied native-endian ARGB32 rows with alpha 0xFF (SDL's ARGB8888).
    const BitmapData* image() const { return _image.get(); }
    const uint8_t* pixels() const { return _image ? _image->pixels() : nullptr; }
    int width() const { return _image ? _image->width() : 0; }
    int height() const { return _image ? _image->height() : 0; }
    int stride() const { return _image ? _image->stride() : 0; }
    Status writePng(const std::string& path) const;

    int64_t framesDrawn() const { return _framesDrawn; }
    // Frames asked for with nothing to draw.
    int64_t framesSkipped() const { return _framesSkipped; }

    // Draws one object and its subtree, alone, into a new w x h bitmap: its own transform is
    // replaced by `matrix`, its alpha and colour transform kept. Null for a bad size.
    static std::shared_ptr<BitmapData> renderObject(const DisplayObject& object, int width, int height,
                                                    const Matrix& matrix = {}, uint32_t background = 0xFFFFFF,
                                                    StageQuality quality = StageQuality::High);

  private:
    bool ensureImage(int width, int height);
    // The stage's video planes, over the background and under the tree.
    void paintPlanes(cairo_t* cr, const Stage& stage) const;
    void markCachesDirty(const std::vector<DisplayObjectPtr>& changed);

    std::shared_ptr<BitmapData> _image;
    uint32_t _background = 0xFFFFFF;
    bool _fullNext = true;
    BoundsMap _lastBounds;
    BitmapCache _cache;
    StageQuality _quality = StageQuality::High;
    int64_t _framesDrawn = 0;
    int64_t _framesSkipped = 0;
};

}  // namespace platform
