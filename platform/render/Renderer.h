#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/display/Stage.h"
#include "platform/render/BandPool.h"
#include "platform/render/BitmapCache.h"
#include "platform/render/BitmapData.h"
#include "platform/render/CoverageCache.h"
#include "platform/render/OpaqueCover.h"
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
    // Cached pictures (cacheAsBitmap, or of a moving container) made anew.
    int cacheRenders = 0;
    // Parts drawn into cached pictures, new or kept, as frames came to show them.
    int pictureParts = 0;
    // Moving containers drawn from their picture instead of their tree.
    int fromPictures = 0;
};

// Draws a stage's display tree into an opaque ARGB image at device pixels, one pixel per stage
// unit, over the stage's video planes. Only changed areas are redrawn: the damage of a frame is
// the union of the last drawn and the new bounds of every object that changed, with the areas
// where a plane moved or showed a new picture, and drawing is clipped to it. What lies under an
// opaque rectangle that covers the whole damage (a screen's background) is not drawn. A large damage is
// cut into bands of whole rows drawn at once on several threads, each with its own Cairo
// context over its rows of the image; the picture is the same as drawn in one piece.
// A large container that only moves from one frame to the next (a screen sliding in or out, a
// slide panned) is drawn into a picture once, at whole pixels (where masks kept from its
// drawing at rest serve), from the first frame it moves, and that picture composited while it
// keeps moving, at the nearest whole pixel; when it stops, or anything inside it changes, it is
// drawn again from its tree. Any other change of its own (its alpha) takes a picture from its
// second frame. Fills and strokes drawn again in one piece take their coverage from
// masks kept since they were last drawn (CoverageCache).
class Renderer {
  public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    RenderStats render(Stage& stage);
    // Forgets the last frame: the next render draws everything.
    void invalidateAll() { _fullNext = true; }

    // Threads that draw a large damage, the calling one included; 1 draws all on the caller. By
    // default the cores there are, up to 4. Bands pay where cores are idle; on a machine busy
    // with other work they can be slower than one thread, so a large damage is drawn whichever
    // way was faster of late (bands first), the other way being timed again now and then; and in
    // one piece while most outlines come from kept masks (bands draw everything anew).
    // Both give the same picture but where Pixman steps gradients and smoothed scaling along
    // runs that start elsewhere in a band (a level or two).
    void setThreads(int threads);
    static int defaultThreads();
    // Draws every large damage in bands, whatever the times say (to measure or test them).
    void setAlwaysBands(bool on) { _alwaysBands = on; }
    int threads() const { return _threads; }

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

    const CoverageCache& coverageCache() const { return _coverage; }
    // Pictures kept (cacheAsBitmap, moving containers).
    size_t cachedPictures() const { return _cache.size(); }
    size_t cachedPicturePixels() const { return _cache.pixels(); }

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
    // Paints the damage; returns the objects painted and the cached pictures drawn anew.
    // What a frame's painting did, summed over its parts and bands.
    struct PaintCounts {
        int objects = 0;
        int picturesMade = 0;
        int pictureParts = 0;
        bool failed = false;
        void add(const PaintCounts& other) {
            objects += other.objects;
            picturesMade += other.picturesMade;
            pictureParts += other.pictureParts;
            failed = failed || other.failed;
        }
    };
    PaintCounts paintDamage(Stage& stage, const cairo_region_t* damage, bool full);
    PaintCounts paintWhole(Stage& stage, const cairo_region_t* damage, bool full);
    // Paints the stage within `region`: where a moving picture hides what lies beneath it, from
    // that picture up; elsewhere from the background up.
    PaintCounts paintRegion(cairo_t* cr, Stage& stage, const cairo_region_t* region, bool full, bool inBand);
    PaintCounts paintPart(cairo_t* cr, Stage& stage, const cairo_region_t* part, const OpaqueCover* hidden,
                          const cairo_region_t* culling, bool inBand);
    // The areas pictures (moving, or of objects cached as bitmaps) hide this frame.
    void findHidden(Stage& stage);
    void addHidden(Stage& stage, const DisplayObject& node, bool moving);
    PaintCounts paintBands(Stage& stage, const cairo_region_t* damage, const cairo_rectangle_int_t& extents,
                           int bands);
    // Whether this large damage is drawn in bands.
    bool chooseBands();
    // Whether a moving container has no picture yet.
    bool picturesToMake();
    PaintCounts paintBand(Stage& stage, const cairo_region_t* region, uint8_t* pixels, int top, int bottom);
    // The stage's video planes, over the background and under the tree.
    void paintPlanes(cairo_t* cr, const Stage& stage) const;
    void markCachesDirty(const std::vector<DisplayObjectPtr>& changed);
    // Finds the containers that only moved this frame; damages those that stopped.
    void trackMoving(Stage& stage, const std::vector<DisplayObjectPtr>& changed, const BoundsMap& bounds,
                     cairo_region_t* damage);
    void forgetMoving();

    std::shared_ptr<BitmapData> _image;
    uint32_t _background = 0xFFFFFF;
    bool _fullNext = true;
    BoundsMap _lastBounds;
    BitmapCache _cache;
    CoverageCache _coverage;
    struct Moving {
        std::weak_ptr<void> owner;
        // The container's transform to device pixels when last seen.
        Matrix matrix;
        // Drawn from its picture this frame.
        bool picture = false;
    };
    std::unordered_map<const DisplayObject*, Moving> _moving;
    std::unordered_set<const DisplayObject*> _fromPicture;
    struct Hidden {
        OpaqueCover cover;
        cairo_rectangle_int_t area;
    };
    std::vector<Hidden> _hidden;
    int _threads = defaultThreads();
    // Started when a damage first needs it.
    std::unique_ptr<BandPool> _bands;
    // Recent nanoseconds per pixel of a large damage drawn in one piece [0] and in bands [1];
    // 0 until measured.
    double _pixelCost[2] = {0, 0};
    int64_t _largeFrames = 0;
    bool _alwaysBands = false;
    // The last large damage drawn in one piece took most outlines from kept masks.
    bool _oneWarm = false;
    // Held by a band while it draws content other than vector drawings and bitmaps (text).
    std::mutex _contentMutex;
    StageQuality _quality = StageQuality::High;
    int64_t _framesDrawn = 0;
    int64_t _framesSkipped = 0;
};

}  // namespace platform
