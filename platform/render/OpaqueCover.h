#pragma once

#include <cairo.h>

#include <functional>
#include <unordered_set>

#include "platform/display/DisplayObject.h"
#include "platform/render/TreePainter.h"

namespace platform {

// The topmost object that paints every pixel of an area with an opaque colour, and the
// containers it lies in. Whatever is painted before it there (the background, video planes,
// objects beneath) cannot show and need not be drawn: a pixel fully inside an opaque fill
// comes out as the fill's colour whatever lay under it.
// Only plain solid rectangles qualify, drawn with an axis-aligned transform through containers
// that composite nothing of their own (full alpha, no colour transform, mask, scroll rectangle
// or cached picture); or an object drawn from its picture, at full alpha and without colour
// transform or mask, whose content holds such a rectangle.
class OpaqueCover {
  public:
    // Searches the tree under `root` (drawn at `rootToDevice`, its own transform included) for
    // the topmost cover of `area`. `bounds` are the subtrees' device bounds of this frame;
    // `moving` the subtrees drawn from moved pictures. A subtree drawn from its picture (moving,
    // or cached as a bitmap) covers the area when its content paints it opaque where `cache`
    // shows the picture stands.
    static OpaqueCover find(const DisplayObject& root, const Matrix& rootToDevice,
                            const cairo_rectangle_int_t& area, const BoundsMap& bounds,
                            const MovingPictures* moving, BitmapCache& cache);

    // The cover a container drawn from its moving picture makes of `area`, when its content
    // paints every pixel there opaque at `contentToDevice` (where the picture stands, its scroll
    // position applied) and nothing composites it (itself and every container it lies in full
    // alpha, no colour transform or mask; above it, no scroll rectangle or cached picture).
    static OpaqueCover ofPicture(const DisplayObject& node, const Matrix& contentToDevice,
                                 const cairo_rectangle_int_t& area);

    bool found() const { return _cover != nullptr; }
    // Whether the cover is drawn from its picture, opaque over the whole area: the picture may
    // replace what lies there instead of being blended over it.
    bool pictured() const { return _pictured; }
    const DisplayObject* cover() const { return _cover; }
    // Whether `node` contains the cover: its own drawing lies beneath, some children too.
    bool contains(const DisplayObject* node) const { return _ancestors.count(node) > 0; }

    // Whether the drawing paints every pixel of `area` opaque at `toDevice`.
    static bool covers(const Graphics& graphics, const Matrix& toDevice, const cairo_rectangle_int_t& area);
    // The largest area an object's content (its drawing and what it holds, through containers
    // that composite nothing of their own) paints opaque at `contentToDevice`; empty if none.
    static cairo_rectangle_int_t largestOpaqueRect(const DisplayObject& node, const Matrix& contentToDevice);

  private:
    // Calls `found` with the whole pixels of each fill that paints one opaque rectangle, until it
    // returns true; whether it did.
    static bool forEachOpaqueRect(const Graphics& graphics, const Matrix& toDevice,
                                  const std::function<bool(const cairo_rectangle_int_t&)>& found);
    bool search(const DisplayObject& node, const Matrix& toDevice, const cairo_rectangle_int_t& area,
                const BoundsMap& bounds, const MovingPictures* moving, BitmapCache* cache);
    bool searchPicture(const DisplayObject& node, const Matrix& toDevice, const cairo_rectangle_int_t& area,
                       const Point* moving, BitmapCache& cache);
    // Whether the content of an object drawn from its picture at `contentToDevice` paints every
    // pixel of `area` opaque.
    static bool contentCovers(const DisplayObject& node, const Matrix& contentToDevice,
                              const cairo_rectangle_int_t& area);

    const DisplayObject* _cover = nullptr;
    bool _pictured = false;
    std::unordered_set<const DisplayObject*> _ancestors;
};

}  // namespace platform
