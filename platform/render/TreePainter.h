#pragma once

#include <cairo.h>

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Point.h"
#include "platform/render/BitmapCache.h"
#include "platform/render/RenderContext.h"

namespace platform {

class CoverageCache;
class OpaqueCover;

// Device-pixel bounds of each drawn subtree, as the renderer measured them for a frame.
using BoundsMap = std::unordered_map<const DisplayObject*, Rectangle>;

// Containers drawn from their moving picture, each with the fraction of a pixel its picture is
// drawn at: where it stood before it started to move, so that what was kept from its drawing
// there (outline masks, the pictures inside it) serves again.
using MovingPictures = std::unordered_map<const DisplayObject*, Point>;

// Paints display objects with Cairo: transforms, alpha, colour transforms, masks, scroll
// rectangles and cached pictures. A container's alpha and colour transform apply to its
// subtree composited as one layer; a lone shape takes them on its colours directly.
class TreePainter {
  public:
    TreePainter(cairo_t* cr, StageQuality quality);

    void setSmoothAll(bool on) { _ctx.setSmoothAll(on); }
    // Maps stage coordinates to device pixels; masks are placed with it.
    void setWorldToDevice(const Matrix& m) { _worldToDevice = m; }
    // Subtrees whose bounds miss the damage are skipped.
    void setCulling(const cairo_region_t* damage, const BoundsMap* bounds) {
        _damage = damage;
        _bounds = bounds;
    }
    void setCache(BitmapCache* cache) { _cache = cache; }
    void setCoverageCache(CoverageCache* cache) { _ctx.setCoverageCache(cache); }
    // Subtrees that have only moved since their picture was drawn: they are drawn from their
    // cached picture, at its nearest whole-pixel offset.
    void setMoving(const MovingPictures* moving) { _moving = moving; }
    // Held around the content of objects other than vector drawings and bitmaps, whose drawing
    // (text laid out once, shared) is not safe on two threads at once; when painting in bands.
    void setContentLock(std::mutex* lock) { _contentLock = lock; }
    // Everything painted before the cover's object is hidden by it and left out.
    void setCover(const OpaqueCover* cover);

    // Paints an object under its parent's transform, with its own look.
    void paintNode(const DisplayObject& node, const Matrix& parentToDevice);
    // Paints an object's content and children at a transform of the caller's, leaving out its
    // own transform, alpha and colour transform; `ct` applies to the whole.
    void paintContentOnly(const DisplayObject& node, const Matrix& toDevice, const ColorTransform& ct);

    int objectsPainted() const { return _objectsPainted; }
    // Pictures made, and parts drawn into pictures.
    int cacheRenders() const { return _cacheRenders; }
    int pictureParts() const { return _pictureParts; }

    // Whether an object would be drawn at all as a child (visible, not a mask, not fully
    // transparent).
    static bool isDrawn(const DisplayObject& node);
    // Device bounds of an object's drawing at `toDevice` (its own transform included), masks
    // and scroll rectangles applied, with room for antialiasing. Records every subtree when
    // `record` is given.
    static Rectangle subtreeBounds(const DisplayObject& node, const Matrix& toDevice,
                                   const Matrix& worldToDevice, BoundsMap* record);

    // The transform an object's content and children are drawn at, the object at `toDevice`:
    // its scroll position applied.
    static Matrix contentMatrix(const DisplayObject& node, const Matrix& toDevice);
    // Where the object's picture stands when the object is drawn at `content` (scroll position
    // applied): the picture it has, if it serves, moved by whole pixels; else where a new one
    // would be drawn (at whole pixels when `snap`).
    static Matrix pictureMatrix(BitmapCache& cache, const DisplayObject& node, const Matrix& content,
                                const Point* snap);

  private:
    void paintLook(const DisplayObject& node, const Matrix& m, const ColorTransform& ct);
    void paintBody(const DisplayObject& node, const Matrix& m);
    void paintOwnAndChildren(const DisplayObject& node, const Matrix& content);
    bool paintCached(const DisplayObject& node, const Matrix& content, const Point* snap);
    // Device pixels of a picture drawn at `drawn` of an object now at `content`.
    Rectangle pictureBounds(const DisplayObject& node, const Matrix& drawn, const Matrix& content) const;
    // Draws into the object's picture what it lacks: `inParts`, only what this frame shows of
    // it (the clip, with the picture `dx`, `dy` away from where it was drawn).
    void drawMissingParts(const DisplayObject& node, const Matrix& content, double dx, double dy,
                          bool inParts);
    cairo_region_t* missingParts(const BitmapCache::Entry& entry, double dx, double dy, bool inParts) const;
    // The fraction a moving container's picture is drawn at; null when it is not moving.
    const Point* movingAt(const DisplayObject& node) const {
        if (!_moving) {
            return nullptr;
        }
        auto it = _moving->find(&node);
        return it == _moving->end() ? nullptr : &it->second;
    }
    cairo_pattern_t* renderMask(const DisplayObject& mask);
    void composite(cairo_pattern_t* group, const ColorTransform& ct);
    const Rectangle* knownBounds(const DisplayObject& node) const;

    static Rectangle contentBounds(const DisplayObject& node, const Matrix& content,
                                   const Matrix& worldToDevice, BoundsMap* record);

    cairo_t* _cr;
    RenderContext _ctx;
    Matrix _worldToDevice;
    const cairo_region_t* _damage = nullptr;
    const BoundsMap* _bounds = nullptr;
    BitmapCache* _cache = nullptr;
    const MovingPictures* _moving = nullptr;
    std::mutex* _contentLock = nullptr;
    // Until the cover is reached.
    const OpaqueCover* _cover = nullptr;
    // A cover drawn from its picture, opaque over everything it is painted on.
    const DisplayObject* _replacing = nullptr;
    int _objectsPainted = 0;
    int _cacheRenders = 0;
    int _pictureParts = 0;
};

}  // namespace platform
