#include "platform/render/TreePainter.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapCache.h"
#include "platform/render/GraphicsPainter.h"
#include "platform/render/OpaqueCover.h"
#include "platform/render/PixelOps.h"

namespace platform {
namespace {

// Cached pictures larger than this are not kept; the object is drawn directly instead.
constexpr double kMaxCachePixels = 4096.0 * 4096.0;
constexpr double kMaxCacheSide = 8192.0;

ColorTransform lookOf(const DisplayObject& node) {
    ColorTransform ct = node.colorTransform();
    ct.alphaMultiplier *= node.alpha();
    return ct;
}

bool fullyTransparent(const ColorTransform& ct) {
    return ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0;
}

bool onlyAlpha(const ColorTransform& ct) {
    ColorTransform rest = ct;
    rest.alphaMultiplier = 1;
    return rest.isIdentity() && ct.alphaMultiplier <= 1;
}

Rectangle grown(const Rectangle& r, double by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Whole device pixels covering r.
Rectangle roundedOut(const Rectangle& r) {
    double l = std::floor(r.x), t = std::floor(r.y);
    return {l, t, std::ceil(r.right()) - l, std::ceil(r.bottom()) - t};
}

const DisplayObjectContainer* asContainer(const DisplayObject& node) {
    return dynamic_cast<const DisplayObjectContainer*>(&node);
}

// A shape with nothing but its own vector drawing takes a colour transform on its colours.
bool takesTransformDirectly(const DisplayObject& node) {
    if (node.cacheAsBitmap() || node.mask()) {
        return false;
    }
    const Graphics* g = nullptr;
    if (const auto* shape = dynamic_cast<const Shape*>(&node)) {
        g = &shape->graphics();
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node);
               sprite && sprite->numChildren() == 0) {
        g = &sprite->graphics();
    }
    return g && GraphicsPainter::takesColorTransform(*g);
}

}  // namespace

TreePainter::TreePainter(cairo_t* cr, StageQuality quality) : _cr(cr), _ctx(cr, quality) {}

bool TreePainter::isDrawn(const DisplayObject& node) {
    return node.visible() && !node.isMask() && !fullyTransparent(lookOf(node));
}

Rectangle TreePainter::contentBounds(const DisplayObject& node, const Matrix& content,
                                     const Matrix& worldToDevice, BoundsMap* record) {
    BoundsBuilder b;
    Rectangle own = node.contentBounds();
    if (own.width > 0 || own.height > 0) {
        GraphicsPainter::Slack slack;
        if (const Graphics* g = node.graphicsOrNull()) {
            slack = GraphicsPainter::strokeSlack(*g);
        }
        b.add(grown(content.apply(grown(own, slack.local)), slack.device + 1));
    }
    if (const auto* container = asContainer(node)) {
        for (const auto& child : container->children()) {
            if (!isDrawn(*child)) {
                continue;
            }
            Rectangle r = subtreeBounds(*child, content * child->matrix(), worldToDevice, record);
            if (!r.isEmpty()) {
                b.add(r);
            }
        }
    }
    return b.rect();
}

Matrix TreePainter::contentMatrix(const DisplayObject& node, const Matrix& toDevice) {
    const auto& scroll = node.scrollRect();
    return scroll ? toDevice * Matrix::translation(-scroll->x, -scroll->y) : toDevice;
}

Rectangle TreePainter::subtreeBounds(const DisplayObject& node, const Matrix& toDevice,
                                     const Matrix& worldToDevice, BoundsMap* record) {
    Rectangle r;
    if (drawableMatrix(toDevice)) {
        const auto& scroll = node.scrollRect();
        r = contentBounds(node, contentMatrix(node, toDevice), worldToDevice, record);
        if (scroll) {
            r = r.intersected(grown(toDevice.apply(Rectangle{0, 0, scroll->width, scroll->height}), 1));
        }
        if (const auto& mask = node.mask()) {
            Matrix maskMatrix = worldToDevice * mask->concatenatedMatrix();
            Rectangle m = drawableMatrix(maskMatrix)
                              ? contentBounds(*mask, maskMatrix, worldToDevice, nullptr)
                              : Rectangle{};
            r = r.intersected(m);
        }
    }
    if (record) {
        (*record)[&node] = r;
    }
    return r;
}

const Rectangle* TreePainter::knownBounds(const DisplayObject& node) const {
    if (!_bounds || _ctx.maskMode()) {
        return nullptr;
    }
    auto it = _bounds->find(&node);
    return it == _bounds->end() ? nullptr : &it->second;
}

void TreePainter::setCover(const OpaqueCover* cover) {
    _cover = cover && cover->found() ? cover : nullptr;
}

void TreePainter::paintNode(const DisplayObject& node, const Matrix& parentToDevice) {
    if (!node.visible() || node.isMask()) {
        return;
    }
    if (_cover && !_ctx.maskMode()) {
        if (&node == _cover->cover()) {
            // The cover and everything after it are painted as they are.
            _replacing = _cover->pictured() ? &node : nullptr;
            _cover = nullptr;
        } else if (!_cover->contains(&node)) {
            return;
        }
    }
    paintLook(node, parentToDevice * node.matrix(), lookOf(node));
}

void TreePainter::paintContentOnly(const DisplayObject& node, const Matrix& toDevice,
                                   const ColorTransform& ct) {
    if (!drawableMatrix(toDevice) || fullyTransparent(ct)) {
        return;
    }
    cairo_save(_cr);
    cairo_identity_matrix(_cr);
    bool grouped = !ct.isIdentity();
    if (grouped) {
        cairo_push_group(_cr);
    }
    paintOwnAndChildren(node, toDevice);
    if (grouped) {
        composite(cairo_pop_group(_cr), ct);
    }
    cairo_restore(_cr);
}

void TreePainter::paintLook(const DisplayObject& node, const Matrix& m, const ColorTransform& ct) {
    if (!drawableMatrix(m)) {
        return;
    }
    bool maskMode = _ctx.maskMode();
    if (!maskMode && fullyTransparent(ct)) {
        return;
    }
    const Rectangle* bounds = knownBounds(node);
    if (bounds) {
        if (bounds->isEmpty()) {
            return;
        }
        Rectangle r = roundedOut(*bounds);
        cairo_rectangle_int_t box{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                  static_cast<int>(r.height)};
        if (_damage && cairo_region_contains_rectangle(_damage, &box) == CAIRO_REGION_OVERLAP_OUT) {
            return;
        }
    }
    bool masked = node.mask() && !maskMode;
    bool transformed = !maskMode && !ct.isIdentity();
    bool direct = transformed && takesTransformDirectly(node);
    bool grouped = transformed && !direct;

    cairo_save(_cr);
    cairo_identity_matrix(_cr);
    if (bounds && (masked || grouped)) {
        // Keeps the offscreen layers no larger than the object.
        Rectangle r = roundedOut(*bounds);
        cairo_rectangle(_cr, r.x, r.y, r.width, r.height);
        cairo_clip(_cr);
    }
    if (masked) {
        cairo_push_group(_cr);
    }
    if (grouped) {
        cairo_push_group(_cr);
    }
    ColorTransform outer = _ctx.colorTransform();
    if (direct) {
        _ctx.setColorTransform(outer.concat(ct));
    } else if (grouped) {
        _ctx.setColorTransform({});
    }
    paintBody(node, m);
    _ctx.setColorTransform(outer);
    cairo_identity_matrix(_cr);
    if (grouped) {
        composite(cairo_pop_group(_cr), ct);
    }
    if (masked) {
        cairo_pattern_t* content = cairo_pop_group(_cr);
        cairo_pattern_t* mask = renderMask(*node.mask());
        cairo_set_source(_cr, content);
        cairo_mask(_cr, mask);
        cairo_pattern_destroy(mask);
        cairo_pattern_destroy(content);
    }
    cairo_restore(_cr);
}

void TreePainter::paintBody(const DisplayObject& node, const Matrix& m) {
    const auto& scroll = node.scrollRect();
    Matrix content = m;
    if (scroll) {
        cairo_save(_cr);
        _ctx.setMatrix(m);
        cairo_new_path(_cr);
        cairo_rectangle(_cr, 0, 0, scroll->width, scroll->height);
        cairo_clip(_cr);
        content = m * Matrix::translation(-scroll->x, -scroll->y);
    }
    const Point* moving = movingAt(node);
    if (!((node.cacheAsBitmap() || moving) && _cache && !_ctx.maskMode() &&
          paintCached(node, content, moving))) {
        paintOwnAndChildren(node, content);
    }
    if (scroll) {
        cairo_restore(_cr);
    }
}

void TreePainter::paintOwnAndChildren(const DisplayObject& node, const Matrix& content) {
    ++_objectsPainted;
    // A container of the cover: its own drawing lies beneath it.
    bool beneath = _cover && !_ctx.maskMode() && _cover->contains(&node);
    if (const Graphics* g = node.graphicsOrNull(); g && !g->empty() && !beneath) {
        _ctx.setMatrix(content);
        GraphicsPainter(_ctx).paint(*g);
    }
    _ctx.setMatrix(content);
    cairo_new_path(_cr);
    if (!beneath) {
        if (_contentLock && !dynamic_cast<const Bitmap*>(&node)) {
            std::lock_guard<std::mutex> hold(*_contentLock);
            node.drawContent(_ctx);
        } else {
            node.drawContent(_ctx);
        }
    }
    if (const auto* container = asContainer(node)) {
        for (const auto& child : container->children()) {
            paintNode(*child, content);
        }
    }
}

namespace {

bool upToDate(const BitmapCache::Entry& entry, uint64_t key, const Matrix& content, const Point* snap) {
    return entry.valid && entry.contentKey == key &&
           BitmapCache::reusable(entry.matrix, content, snap != nullptr);
}

// Where a new picture is drawn: a moving one at the nearest position with the fraction of a
// pixel it stood at before it moved, so that what was kept from its drawing there serves again.
Matrix newPictureMatrix(const Matrix& content, const Point* snap) {
    Matrix drawn = content;
    if (snap) {
        drawn.tx = std::round(content.tx - snap->x) + snap->x;
        drawn.ty = std::round(content.ty - snap->y) + snap->y;
    }
    return drawn;
}

Matrix shifted(const Matrix& m, double dx, double dy) {
    Matrix moved = m;
    moved.tx += dx;
    moved.ty += dy;
    return moved;
}

}  // namespace

Matrix TreePainter::pictureMatrix(BitmapCache& cache, const DisplayObject& node, const Matrix& content,
                                  const Point* snap) {
    std::lock_guard<std::recursive_mutex> lock(cache.mutex());
    const BitmapCache::Entry& entry = cache.entry(node);
    if (!upToDate(entry, BitmapCache::contentKey(node), content, snap)) {
        return newPictureMatrix(content, snap);
    }
    return shifted(entry.matrix, std::round(content.tx - entry.matrix.tx),
                   std::round(content.ty - entry.matrix.ty));
}

bool TreePainter::paintCached(const DisplayObject& node, const Matrix& content, const Point* snap) {
    std::unique_lock<std::recursive_mutex> lock(_cache->mutex());
    BitmapCache::Entry& entry = _cache->entry(node);
    uint64_t key = BitmapCache::contentKey(node);
    if (!upToDate(entry, key, content, snap)) {
        BitmapCache::release(entry);
        Matrix drawn = newPictureMatrix(content, snap);
        Rectangle b = pictureBounds(node, drawn, content);
        if (b.isEmpty()) {
            return true;
        }
        if (b.width > kMaxCacheSide || b.height > kMaxCacheSide || b.width * b.height > kMaxCachePixels) {
            return false;
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(b.width),
                                                              static_cast<int>(b.height));
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return false;
        }
        cairo_surface_set_device_offset(surface, -b.x, -b.y);
        entry.surface = surface;
        entry.drawn = cairo_region_create();
        entry.matrix = drawn;
        entry.contentKey = key;
        entry.valid = true;
        ++_cacheRenders;
    }
    double dx = std::round(content.tx - entry.matrix.tx), dy = std::round(content.ty - entry.matrix.ty);
    // A moving picture is drawn as frames show it (a screen sliding in, a strip at a time); a
    // picture at rest whole, as it will be shown.
    drawMissingParts(node, content, dx, dy, snap != nullptr);
    cairo_surface_t* picture = privateView(_cache->entry(node).surface);
    lock.unlock();
    cairo_save(_cr);
    cairo_identity_matrix(_cr);
    cairo_set_source_surface(_cr, picture, dx, dy);
    cairo_pattern_set_filter(cairo_get_source(_cr), CAIRO_FILTER_NEAREST);
    if (&node == _replacing) {
        // Opaque wherever it is painted, with nothing drawn beneath it.
        cairo_set_operator(_cr, CAIRO_OPERATOR_SOURCE);
    }
    cairo_paint(_cr);
    cairo_restore(_cr);
    cairo_surface_destroy(picture);
    return true;
}

Rectangle TreePainter::pictureBounds(const DisplayObject& node, const Matrix& drawn,
                                     const Matrix& content) const {
    Matrix worldToDevice = Matrix::translation(drawn.tx - content.tx, drawn.ty - content.ty) * _worldToDevice;
    Rectangle b = roundedOut(contentBounds(node, drawn, worldToDevice, nullptr));
    // Nothing outside the object's scroll rectangle is ever shown (`drawn` is already shifted
    // by the scroll position).
    if (const auto& scroll = node.scrollRect()) {
        Rectangle port{scroll->x, scroll->y, scroll->width, scroll->height};
        b = b.intersected(roundedOut(grown(drawn.apply(port), 1)));
    }
    return b;
}

void TreePainter::drawMissingParts(const DisplayObject& node, const Matrix& content, double dx, double dy,
                                   bool inParts) {
    BitmapCache::Entry& entry = _cache->entry(node);
    cairo_region_t* missing = missingParts(entry, dx, dy, inParts);
    if (cairo_region_is_empty(missing)) {
        cairo_region_destroy(missing);
        return;
    }
    // Cairo clips an outline's edges where a clip cuts them, which moves their antialiasing by
    // a few levels: a picture drawn whole is drawn without a clip, as the frame is.
    const bool whole = !inParts && cairo_region_is_empty(entry.drawn);
    const Matrix drawn = entry.matrix;
    Matrix worldToDevice = Matrix::translation(drawn.tx - content.tx, drawn.ty - content.ty) * _worldToDevice;
    BoundsMap bounds;
    contentBounds(node, drawn, worldToDevice, &bounds);
    cairo_t* cr = cairo_create(entry.surface);
    if (!whole) {
        clipToRegion(cr, missing);
    }
    TreePainter inner(cr, _ctx.quality());
    inner.setSmoothAll(_ctx.smoothAll());
    inner.setWorldToDevice(worldToDevice);
    inner.setCulling(missing, &bounds);
    inner.setCache(_cache);
    inner.setContentLock(_contentLock);
    inner.setCoverageCache(_ctx.coverageCache());
    inner.paintOwnAndChildren(node, drawn);
    cairo_destroy(cr);
    // The inner painter may have added entries, so look the entry up again.
    cairo_region_union(_cache->entry(node).drawn, missing);
    cairo_region_destroy(missing);
    _objectsPainted += inner.objectsPainted();
    _cacheRenders += inner.cacheRenders();
    _pictureParts += inner.pictureParts() + 1;
}

cairo_region_t* TreePainter::missingParts(const BitmapCache::Entry& entry, double dx, double dy,
                                          bool inParts) const {
    double px, py;
    cairo_surface_get_device_offset(entry.surface, &px, &py);
    Rectangle whole{-px, -py, static_cast<double>(cairo_image_surface_get_width(entry.surface)),
                    static_cast<double>(cairo_image_surface_get_height(entry.surface))};
    Rectangle needed = whole;
    if (inParts) {
        // What this frame shows of the picture: the clip's extents, in the picture's pixels.
        double x1, y1, x2, y2;
        cairo_save(_cr);
        cairo_identity_matrix(_cr);
        cairo_clip_extents(_cr, &x1, &y1, &x2, &y2);
        cairo_restore(_cr);
        needed = roundedOut({x1 - dx, y1 - dy, x2 - x1, y2 - y1}).intersected(whole);
    }
    cairo_rectangle_int_t box{static_cast<int>(needed.x), static_cast<int>(needed.y),
                              static_cast<int>(needed.width), static_cast<int>(needed.height)};
    cairo_region_t* missing = needed.isEmpty() ? cairo_region_create() : cairo_region_create_rectangle(&box);
    cairo_region_subtract(missing, entry.drawn);
    return missing;
}

cairo_pattern_t* TreePainter::renderMask(const DisplayObject& mask) {
    cairo_push_group_with_content(_cr, CAIRO_CONTENT_ALPHA);
    Matrix m = _worldToDevice * mask.concatenatedMatrix();
    if (drawableMatrix(m)) {
        bool wasMask = _ctx.maskMode();
        ColorTransform outer = _ctx.colorTransform();
        _ctx.setMaskMode(true);
        _ctx.setColorTransform({});
        paintBody(mask, m);
        _ctx.setMaskMode(wasMask);
        _ctx.setColorTransform(outer);
    }
    cairo_identity_matrix(_cr);
    return cairo_pop_group(_cr);
}

void TreePainter::composite(cairo_pattern_t* group, const ColorTransform& ct) {
    cairo_set_source(_cr, group);
    if (onlyAlpha(ct)) {
        cairo_paint_with_alpha(_cr, ct.alphaMultiplier);
    } else {
        cairo_surface_t* surface = nullptr;
        if (cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS) {
            applyColorTransform(surface, ct);
        }
        cairo_paint(_cr);
    }
    cairo_pattern_destroy(group);
}

}  // namespace platform
