#include "platform/render/Renderer.h"

#include <cairo.h>

#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/display/VideoPlane.h"
#include "platform/render/RenderContext.h"

namespace platform {
namespace {

void paintBackground(cairo_t* cr, uint32_t rgb) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void addToRegion(cairo_region_t* region, const Rectangle& r, int width, int height) {
    if (r.isEmpty()) {
        return;
    }
    double l = std::max(0.0, std::floor(r.x) - 1), t = std::max(0.0, std::floor(r.y) - 1);
    double rr = std::min<double>(width, std::ceil(r.right()) + 1),
           b = std::min<double>(height, std::ceil(r.bottom()) + 1);
    if (rr <= l || b <= t) {
        return;
    }
    cairo_rectangle_int_t box{static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l),
                              static_cast<int>(b - t)};
    cairo_region_union_rectangle(region, &box);
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::setBackground(uint32_t rgb) {
    if ((rgb & 0xFFFFFF) != _background) {
        _background = rgb & 0xFFFFFF;
        _fullNext = true;
    }
}

bool Renderer::ensureImage(int width, int height) {
    if (_image && _image->width() == width && _image->height() == height) {
        return true;
    }
    auto created = BitmapData::create(width, height, false, 0xFF000000u | _background);
    if (!created) {
        _image.reset();
        return false;
    }
    _image = std::move(created.value());
    _fullNext = true;
    return true;
}

void Renderer::markCachesDirty(const std::vector<DisplayObjectPtr>& changed) {
    for (const auto& object : changed) {
        // A vector drawing's own changes show in its content key; moving it keeps its picture.
        if (!object->graphicsOrNull()) {
            _cache.invalidate(object.get());
        }
        for (const DisplayObject* node = object->parent(); node; node = node->parent()) {
            _cache.invalidate(node);
        }
    }
}

RenderStats Renderer::render(Stage& stage) {
    RenderStats stats;
    if (!stage.needsRender() && !_fullNext) {
        ++_framesSkipped;
        return stats;
    }
    bool full = stage.takeAllChanged() || _fullNext;
    std::vector<DisplayObjectPtr> changed = stage.takeChanged();
    std::vector<Rectangle> planeDamage = stage.takePlaneDamage();
    stage.markRendered();
    int w = std::max(1, stage.stageWidth()), h = std::max(1, stage.stageHeight());
    if (!ensureImage(w, h)) {
        trace("Renderer: cannot allocate a " + std::to_string(w) + " x " + std::to_string(h) + " frame");
        ++_framesSkipped;
        return stats;
    }
    full = full || _fullNext;
    _fullNext = false;
    if (stage.quality() != _quality) {
        _quality = stage.quality();
        _cache.invalidateAll();
        full = true;
    }

    BoundsMap bounds;
    bounds.reserve(_lastBounds.size() + 16);
    TreePainter::subtreeBounds(stage, stage.matrix(), Matrix{}, &bounds);

    cairo_region_t* damage = cairo_region_create();
    if (full) {
        cairo_rectangle_int_t all{0, 0, w, h};
        cairo_region_union_rectangle(damage, &all);
        _cache.sweep();
    } else {
        for (const auto& object : changed) {
            if (auto old = _lastBounds.find(object.get()); old != _lastBounds.end()) {
                addToRegion(damage, old->second, w, h);
            }
            if (object->stage() == &stage) {
                if (auto now = bounds.find(object.get()); now != bounds.end()) {
                    addToRegion(damage, now->second, w, h);
                }
            }
        }
        markCachesDirty(changed);
        for (const Rectangle& area : planeDamage) {
            addToRegion(damage, area, w, h);
        }
    }
    _lastBounds = std::move(bounds);

    if (cairo_region_is_empty(damage)) {
        cairo_region_destroy(damage);
        ++_framesSkipped;
        return stats;
    }

    cairo_t* cr = cairo_create(_image->surface());
    int rects = cairo_region_num_rectangles(damage);
    for (int i = 0; i < rects; ++i) {
        cairo_rectangle_int_t box;
        cairo_region_get_rectangle(damage, i, &box);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    }
    cairo_clip(cr);
    paintBackground(cr, _background);
    paintPlanes(cr, stage);

    TreePainter painter(cr, stage.quality());
    painter.setCulling(full ? nullptr : damage, &_lastBounds);
    painter.setCache(&_cache);
    painter.paintNode(stage, Matrix{});
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        trace(std::string("Renderer: drawing failed: ") + cairo_status_to_string(cairo_status(cr)));
        _fullNext = true;
    }
    cairo_destroy(cr);
    _image->markChanged();

    cairo_rectangle_int_t extents;
    cairo_region_get_extents(damage, &extents);
    stats.drew = true;
    stats.fullRedraw = full;
    stats.damage = {static_cast<double>(extents.x), static_cast<double>(extents.y),
                    static_cast<double>(extents.width), static_cast<double>(extents.height)};
    stats.damageRects = rects;
    stats.objectsPainted = painter.objectsPainted();
    stats.cacheRenders = painter.cacheRenders();
    cairo_region_destroy(damage);
    ++_framesDrawn;
    return stats;
}

void Renderer::paintPlanes(cairo_t* cr, const Stage& stage) const {
    for (const auto& plane : stage.videoPlanes()) {
        const Rectangle& port = plane->viewPort();
        if (port.isEmpty()) {
            continue;
        }
        cairo_save(cr);
        cairo_rectangle(cr, port.x, port.y, port.width, port.height);
        cairo_clip(cr);
        RenderContext context(cr, stage.quality());
        plane->paint(context);
        cairo_restore(cr);
    }
}

Status Renderer::writePng(const std::string& path) const {
    if (!_image) {
        return Status::failure("empty", "nothing has been rendered yet");
    }
    return _image->writePng(path);
}

std::shared_ptr<BitmapData> Renderer::renderObject(const DisplayObject& object, int width, int height,
                                                   const Matrix& matrix, uint32_t background,
                                                   StageQuality quality) {
    auto created = BitmapData::create(width, height, false, 0xFF000000u | background);
    if (!created) {
        return nullptr;
    }
    std::shared_ptr<BitmapData> image = std::move(created.value());
    cairo_t* cr = cairo_create(image->surface());
    TreePainter painter(cr, quality);
    painter.setWorldToDevice(matrix * object.concatenatedMatrix().inverted());
    ColorTransform look = object.colorTransform();
    look.alphaMultiplier *= object.alpha();
    painter.paintContentOnly(object, matrix, look);
    cairo_destroy(cr);
    image->markChanged();
    return image;
}

}  // namespace platform
