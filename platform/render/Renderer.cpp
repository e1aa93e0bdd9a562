#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/TraceLog.h"
#include "platform/display/VideoPlane.h"
#include "platform/render/OpaqueCover.h"
#include "platform/render/PixelOps.h"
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

// A damage smaller than this is drawn in one piece: threads would cost more than they save.
constexpr int64_t kBandMinPixels = 256 * 256;
// Bands per thread, so that threads that finish early take more; and the fewest rows of one.
constexpr int kBandsPerThread = 3;
constexpr int kBandMinRows = 32;
// Bands or one piece is chosen by the recent time per pixel of each: a new time weighs this
// much, and every so many large frames the slower way is tried again.
constexpr double kCostWeight = 0.25;
constexpr int64_t kProbeEvery = 16;
// One piece is kept while at least this share of its fills and strokes come from kept masks.
constexpr double kWarmShare = 0.5;

// The whole pixels inside a rectangle.
cairo_rectangle_int_t innerPixels(const Rectangle& r) {
    if (r.isEmpty() || !(std::abs(r.x) < 1e6 && std::abs(r.y) < 1e6 && r.width < 1e6 && r.height < 1e6)) {
        return {0, 0, 0, 0};
    }
    int left = static_cast<int>(std::ceil(r.x)), top = static_cast<int>(std::ceil(r.y));
    int right = static_cast<int>(std::floor(r.right())), bottom = static_cast<int>(std::floor(r.bottom()));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Narrows `area` to `within`; whether anything is left.
bool intersect(cairo_rectangle_int_t& area, const cairo_rectangle_int_t& within) {
    int left = std::max(area.x, within.x), top = std::max(area.y, within.y);
    int right = std::min(area.x + area.width, within.x + within.width);
    int bottom = std::min(area.y + area.height, within.y + within.height);
    area = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    return area.width > 0 && area.height > 0;
}

// A moving container smaller than this is drawn from its tree: its picture would save little.
constexpr double kMovingMinPixels = 256 * 256;

bool sameLinearPart(const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d;
}

bool isInside(const DisplayObject* node, const DisplayObject* root) {
    for (; node; node = node->parent()) {
        if (node == root) {
            return true;
        }
    }
    return false;
}

// Whether a subtree's picture stays right wherever the subtree moves: every mask in it belongs
// to it, so that the mask moves along.
bool movesAsOne(const DisplayObject& node, const DisplayObject& root) {
    if (&node != &root && node.mask() && !isInside(node.mask().get(), &root)) {
        return false;
    }
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node)) {
        for (const auto& child : container->children()) {
            if (!movesAsOne(*child, root)) {
                return false;
            }
        }
    }
    return true;
}

// Whether a subtree drawn last frame now stands elsewhere with the same size: it started to
// slide, and its picture serves from this frame on.
bool onlyShifted(const BoundsMap& last, const DisplayObject* node, const Rectangle& now) {
    auto before = last.find(node);
    if (before == last.end()) {
        return false;
    }
    const Rectangle& was = before->second;
    return (was.x != now.x || was.y != now.y) && std::abs(was.width - now.width) < 1e-6 &&
           std::abs(was.height - now.height) < 1e-6;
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

int Renderer::defaultThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

void Renderer::setThreads(int threads) {
    threads = std::clamp(threads, 1, 64);
    if (threads != _threads) {
        _threads = threads;
        _bands.reset();
    }
}

Renderer::PaintCounts Renderer::paintDamage(Stage& stage, const cairo_region_t* damage, bool full) {
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(damage, &extents);
    int64_t area = static_cast<int64_t>(extents.width) * extents.height;
    int bands = 1;
    if (_threads > 1 && area >= kBandMinPixels && extents.height / kBandMinRows > 1) {
        bands = std::clamp(extents.height / kBandMinRows, 1, _threads * kBandsPerThread);
    }
    if (bands == 1) {
        return paintWhole(stage, damage, full);
    }
    if (!_bands) {
        _bands = std::make_unique<BandPool>(_threads);
    }
    bool banded = chooseBands();
    auto start = std::chrono::steady_clock::now();
    auto counts = banded ? paintBands(stage, damage, extents, bands) : paintWhole(stage, damage, full);
    if (!banded) {
        _oneWarm = _coverage.frameHitShare() >= kWarmShare;
    }
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    double& cost = _pixelCost[banded ? 1 : 0];
    double now = spent.count() / static_cast<double>(area);
    cost = cost == 0 ? now : cost + (now - cost) * kCostWeight;
    return counts;
}

bool Renderer::chooseBands() {
    ++_largeFrames;
    if (_alwaysBands) {
        return true;
    }
    // Drawn in one piece, most fills and strokes came from kept masks last time: they will
    // again, which bands (drawing everything anew) seldom beat. So with a sliding screen's
    // picture to make: a screen at rest until now has its masks, and bands would take turns
    // drawing into the one picture.
    if (_oneWarm || picturesToMake()) {
        return false;
    }
    if (_pixelCost[1] == 0) {
        return true;
    }
    if (_pixelCost[0] == 0) {
        return false;
    }
    bool faster = _pixelCost[1] <= _pixelCost[0];
    // Now and then the other way, in case the machine got busier or quieter.
    return _largeFrames % kProbeEvery == 0 ? !faster : faster;
}

bool Renderer::picturesToMake() {
    std::lock_guard<std::recursive_mutex> lock(_cache.mutex());
    return std::any_of(_fromPicture.begin(), _fromPicture.end(),
                       [this](const auto& moving) { return !_cache.holds(*moving.first); });
}

Renderer::PaintCounts Renderer::paintWhole(Stage& stage, const cairo_region_t* damage, bool full) {
    cairo_t* cr = cairo_create(_image->surface());
    auto counts = paintRegion(cr, stage, damage, full, false);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        trace(std::string("Renderer: drawing failed: ") + cairo_status_to_string(cairo_status(cr)));
        _fullNext = true;
    }
    cairo_destroy(cr);
    return counts;
}

Renderer::PaintCounts Renderer::paintRegion(cairo_t* cr, Stage& stage, const cairo_region_t* region,
                                            bool full, bool inBand) {
    PaintCounts total;
    // Where a moving picture hides everything beneath it, the frame is painted from it up.
    cairo_region_t* rest = cairo_region_copy(region);
    for (const Hidden& hidden : _hidden) {
        cairo_region_t* part = cairo_region_copy(rest);
        cairo_region_intersect_rectangle(part, &hidden.area);
        if (!cairo_region_is_empty(part)) {
            cairo_region_subtract_rectangle(rest, &hidden.area);
            total.add(paintPart(cr, stage, part, &hidden.cover, part, inBand));
        }
        cairo_region_destroy(part);
    }
    if (!cairo_region_is_empty(rest)) {
        bool whole = _hidden.empty();
        total.add(paintPart(cr, stage, rest, nullptr, whole && full ? nullptr : rest, inBand));
    }
    cairo_region_destroy(rest);
    return total;
}

Renderer::PaintCounts Renderer::paintPart(cairo_t* cr, Stage& stage, const cairo_region_t* part,
                                          const OpaqueCover* hidden, const cairo_region_t* culling,
                                          bool inBand) {
    cairo_save(cr);
    clipToRegion(cr, part);
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(part, &extents);
    OpaqueCover cover =
        hidden ? *hidden
               : OpaqueCover::find(stage, stage.matrix(), extents, _lastBounds, &_fromPicture, _cache);
    if (!cover.found()) {
        paintBackground(cr, _background);
        paintPlanes(cr, stage);
    }
    TreePainter painter(cr, stage.quality());
    painter.setCulling(culling, &_lastBounds);
    painter.setCache(&_cache);
    painter.setMoving(&_fromPicture);
    painter.setCover(&cover);
    if (inBand) {
        // Bands draw at once: text is laid out under a lock, and outlines are drawn anew (the
        // kept masks are not shared between threads).
        painter.setContentLock(&_contentMutex);
    } else {
        painter.setCoverageCache(&_coverage);
    }
    painter.paintNode(stage, Matrix{});
    cairo_restore(cr);
    return {painter.objectsPainted(), painter.cacheRenders(), painter.pictureParts()};
}

Renderer::PaintCounts Renderer::paintBands(Stage& stage, const cairo_region_t* damage,
                                           const cairo_rectangle_int_t& extents, int bands) {
    uint8_t* pixels = _image->mutablePixels();
    std::vector<PaintCounts> counts(static_cast<size_t>(bands));
    _bands->run(bands, [&](int band) {
        int top = extents.y + static_cast<int>(static_cast<int64_t>(extents.height) * band / bands);
        int bottom = extents.y + static_cast<int>(static_cast<int64_t>(extents.height) * (band + 1) / bands);
        cairo_region_t* region = cairo_region_copy(damage);
        cairo_rectangle_int_t rows{0, top, width(), bottom - top};
        cairo_region_intersect_rectangle(region, &rows);
        if (!cairo_region_is_empty(region)) {
            counts[static_cast<size_t>(band)] = paintBand(stage, region, pixels, top, bottom);
        }
        cairo_region_destroy(region);
    });
    PaintCounts total;
    for (const PaintCounts& band : counts) {
        total.add(band);
    }
    if (total.failed) {
        trace("Renderer: drawing failed in a band");
        _fullNext = true;
    }
    return total;
}

Renderer::PaintCounts Renderer::paintBand(Stage& stage, const cairo_region_t* region, uint8_t* pixels,
                                          int top, int bottom) {
    // A surface of its own over the band's rows, so that no Cairo object is shared between threads.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        pixels + static_cast<ptrdiff_t>(top) * stride(), cairo_image_surface_get_format(_image->surface()),
        width(), bottom - top, stride());
    cairo_surface_set_device_offset(surface, 0, -top);
    cairo_t* cr = cairo_create(surface);
    auto counts = paintRegion(cr, stage, region, false, true);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    counts.failed = !ok;
    return counts;
}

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
        // A vector drawing's or a container's own changes show in its content key (its drawing,
        // its list of children); moving it keeps its picture.
        if (!object->graphicsOrNull() && !dynamic_cast<const DisplayObjectContainer*>(object.get())) {
            _cache.invalidate(object.get());
        }
        for (const DisplayObject* node = object->parent(); node; node = node->parent()) {
            _cache.invalidate(node);
        }
    }
}

void Renderer::forgetMoving() {
    for (const auto& [object, moving] : _moving) {
        if (moving.picture) {
            _cache.forget(object);
        }
    }
    _moving.clear();
    _fromPicture.clear();
}

Point Renderer::fractionBefore(const DisplayObject& node, const Matrix& toDevice,
                               const Rectangle& now) const {
    auto before = _lastBounds.find(&node);
    if (before == _lastBounds.end()) {
        return {};
    }
    // Moved without changing size: its drawing stood as far away as its bounds did.
    Matrix content = TreePainter::contentMatrix(node, toDevice);
    auto fraction = [](double at) {
        double part = at - std::floor(at);
        return part < 1e-6 || part > 1 - 1e-6 ? 0.0 : part;
    };
    return {fraction(content.tx + before->second.x - now.x), fraction(content.ty + before->second.y - now.y)};
}

void Renderer::trackMoving(Stage& stage, const std::vector<DisplayObjectPtr>& changed,
                           const BoundsMap& bounds, cairo_region_t* damage) {
    std::unordered_set<const DisplayObject*> touched;
    for (const auto& object : changed) {
        for (const DisplayObject* node = object->parent(); node; node = node->parent()) {
            if (!touched.insert(node).second) {
                break;
            }
        }
    }
    std::unordered_map<const DisplayObject*, Moving> now;
    for (const auto& object : changed) {
        const DisplayObject* node = object.get();
        auto drawn = bounds.find(node);
        if (node == &stage || node->stage() != &stage || touched.count(node) || drawn == bounds.end() ||
            drawn->second.width * drawn->second.height < kMovingMinPixels ||
            !dynamic_cast<const DisplayObjectContainer*>(node)) {
            continue;
        }
        Moving entry{object->lifeToken(), stage.matrix() * node->concatenatedMatrix(), false, {}};
        auto before = _moving.find(node);
        bool still = before != _moving.end() ? sameLinearPart(before->second.matrix, entry.matrix)
                                             : onlyShifted(_lastBounds, node, drawn->second);
        entry.picture = still && movesAsOne(*node, *node);
        entry.fraction = before != _moving.end() ? before->second.fraction
                                                 : fractionBefore(*node, entry.matrix, drawn->second);
        now.emplace(node, std::move(entry));
    }
    int w = width(), h = height();
    for (const auto& [object, moving] : _moving) {
        auto still = now.find(object);
        if (moving.picture && (still == now.end() || !still->second.picture)) {
            // Drawn at a rounded offset until now: drawn again exactly from its tree.
            _cache.forget(object);
            if (!moving.owner.expired()) {
                if (auto at = bounds.find(object); at != bounds.end()) {
                    addToRegion(damage, at->second, w, h);
                }
            }
        }
    }
    _moving = std::move(now);
    _fromPicture.clear();
    for (const auto& [object, moving] : _moving) {
        if (moving.picture) {
            _fromPicture.emplace(object, moving.fraction);
        }
    }
}

void Renderer::findHidden(Stage& stage) {
    _hidden.clear();
    // Only while screens slide: painting in parts cuts groups and masks along the parts' edges,
    // where Cairo's antialiasing may differ by a few levels; at rest a frame is painted as one.
    if (_fromPicture.empty()) {
        return;
    }
    for (const auto& [node, fraction] : _fromPicture) {
        addHidden(stage, *node, &fraction);
    }
    for (const DisplayObject* node : _cache.liveObjects()) {
        if (node->cacheAsBitmap() && node->stage() == &stage && !_fromPicture.count(node)) {
            addHidden(stage, *node, nullptr);
        }
    }
}

void Renderer::addHidden(Stage& stage, const DisplayObject& node, const Point* moving) {
    Matrix content = TreePainter::contentMatrix(node, stage.matrix() * node.concatenatedMatrix());
    Matrix shown = TreePainter::pictureMatrix(_cache, node, content, moving);
    cairo_rectangle_int_t area = OpaqueCover::largestOpaqueRect(node, shown);
    const cairo_rectangle_int_t screen{0, 0, width(), height()};
    if (const auto& scroll = node.scrollRect()) {
        // Only what lies inside the scroll rectangle is shown.
        Rectangle port = shown.apply(Rectangle{scroll->x, scroll->y, scroll->width, scroll->height});
        if (!intersect(area, innerPixels(port))) {
            return;
        }
    }
    if (!intersect(area, screen)) {
        return;
    }
    OpaqueCover cover = OpaqueCover::ofPicture(node, shown, area);
    if (cover.found()) {
        _hidden.push_back({std::move(cover), area});
    }
}

RenderStats Renderer::render(Stage& stage) {
    RenderStats stats;
    if (!stage.needsRender() && !_fullNext) {
        ++_framesSkipped;
        return stats;
    }
    // Once the stage has marked everything changed (a resize, a turn, too many changes) it keeps
    // no list of what changed, so no picture can be known to be up to date.
    bool allChanged = stage.takeAllChanged();
    bool full = allChanged || _fullNext;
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
        allChanged = true;
        full = true;
    }
    if (allChanged) {
        _cache.invalidateAll();
    }

    BoundsMap bounds;
    bounds.reserve(_lastBounds.size() + 16);
    TreePainter::subtreeBounds(stage, stage.matrix(), Matrix{}, &bounds);

    cairo_region_t* damage = cairo_region_create();
    if (full) {
        cairo_rectangle_int_t all{0, 0, w, h};
        cairo_region_union_rectangle(damage, &all);
        forgetMoving();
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
        trackMoving(stage, changed, bounds, damage);
        // Screens come and go without a full redraw: their pictures must go with them.
        _cache.sweepGone();
    }
    _lastBounds = std::move(bounds);
    findHidden(stage);

    if (cairo_region_is_empty(damage)) {
        cairo_region_destroy(damage);
        ++_framesSkipped;
        return stats;
    }

    PaintCounts counts = paintDamage(stage, damage, full);
    _coverage.endFrame();
    _image->markChanged();

    cairo_rectangle_int_t extents;
    cairo_region_get_extents(damage, &extents);
    stats.drew = true;
    stats.fullRedraw = full;
    stats.damage = {static_cast<double>(extents.x), static_cast<double>(extents.y),
                    static_cast<double>(extents.width), static_cast<double>(extents.height)};
    stats.damageRects = cairo_region_num_rectangles(damage);
    stats.objectsPainted = counts.objects;
    stats.cacheRenders = counts.picturesMade;
    stats.pictureParts = counts.pictureParts;
    stats.fromPictures = static_cast<int>(_fromPicture.size());
    cairo_region_destroy(damage);
    ++_framesDrawn;
    if (!_fromPicture.empty()) {
        // Whether they moved again or stopped, the next frame decides.
        stage.requestRender();
    }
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
