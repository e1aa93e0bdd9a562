#include "platform/render/OpaqueCover.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform {
namespace {

// Coordinates past this are left to Cairo's own range checks.
constexpr double kMaxCoordinate = 1 << 20;

// The pixel edges Cairo fills completely between two device edges: it rounds each to 1/256 of
// a pixel first; a tie is taken the way that covers less.
bool fullPixels(double from, double to, int& first, int& end) {
    double lo = std::min(from, to), hi = std::max(from, to);
    if (!(lo > -kMaxCoordinate && hi < kMaxCoordinate)) {
        return false;
    }
    double l = std::floor(lo * 256 + 0.5) / 256, h = std::ceil(hi * 256 - 0.5) / 256;
    first = static_cast<int>(std::ceil(l));
    end = static_cast<int>(std::floor(h));
    return first < end;
}

// The rectangle a fill's path outlines when that path is one axis-aligned rectangle drawn with
// lines (as a layout document's rect comes): four corners, maybe the first again, maybe closed.
struct PathRectangle {
    std::vector<std::pair<double, double>> corners;
    bool closed = false;
    // Something else was drawn: another outline, a curve, a line after the close.
    bool other = false;

    bool empty() const { return corners.empty() && !other; }
    void moveTo(double x, double y) {
        other = other || !corners.empty();
        corners.emplace_back(x, y);
    }
    void lineTo(double x, double y) {
        other = other || corners.empty() || closed;
        corners.emplace_back(x, y);
    }
    bool rectangle(gfx::DrawRect& rect) const {
        auto c = corners;
        if (other || (c.size() == 5 && c[4] == c[0])) {
            c.resize(other ? 0 : 4);
        }
        if (c.size() != 4) {
            return false;
        }
        bool across = c[0].second == c[1].second && c[1].first == c[2].first && c[2].second == c[3].second &&
                      c[3].first == c[0].first;
        bool down = c[0].first == c[1].first && c[1].second == c[2].second && c[2].first == c[3].first &&
                    c[3].second == c[0].second;
        double left = std::min(c[0].first, c[2].first), right = std::max(c[0].first, c[2].first);
        double top = std::min(c[0].second, c[2].second), bottom = std::max(c[0].second, c[2].second);
        if (!(across || down) || right <= left || bottom <= top) {
            return false;
        }
        rect = {left, top, right - left, bottom - top};
        return true;
    }
};

// Whether `area` lies within the whole pixels a width x height rectangle covers at `m`.
bool inside(const cairo_rectangle_int_t& area, const Matrix& m, double width, double height) {
    int left, right, top, bottom;
    return m.b == 0 && m.c == 0 && fullPixels(m.tx, m.a * width + m.tx, left, right) &&
           fullPixels(m.ty, m.d * height + m.ty, top, bottom) && left <= area.x && top <= area.y &&
           right >= area.x + area.width && bottom >= area.y + area.height;
}

// Composited as drawn: full alpha, no colour transform, no mask.
bool compositesAsIs(const DisplayObject& node) {
    return node.alpha() >= 1 && node.colorTransform().isIdentity() && !node.mask();
}

bool plainLook(const DisplayObject& node) {
    return node.alpha() >= 1 && node.colorTransform().isIdentity() && !node.mask() && !node.scrollRect() &&
           !node.cacheAsBitmap();
}

}  // namespace

bool OpaqueCover::covers(const Graphics& graphics, const Matrix& m, const cairo_rectangle_int_t& area) {
    return forEachOpaqueRect(graphics, m, [&area](const cairo_rectangle_int_t& r) {
        return r.x <= area.x && r.y <= area.y && r.x + r.width >= area.x + area.width &&
               r.y + r.height >= area.y + area.height;
    });
}

bool OpaqueCover::forEachOpaqueRect(const Graphics& graphics, const Matrix& m,
                                    const std::function<bool(const cairo_rectangle_int_t&)>& found) {
    if (m.b != 0 || m.c != 0 || !drawableMatrix(m)) {
        return false;
    }
    // Each fill that holds one rectangle and nothing else, in an opaque colour.
    bool filling = false, opaque = false;
    int rects = 0;
    gfx::DrawRect rect{};
    PathRectangle path;
    auto fillFound = [&] {
        if (!path.empty()) {
            rects += path.rectangle(rect) ? 1 : 2;
            path = {};
        }
        if (!filling || !opaque || rects != 1) {
            return false;
        }
        int left, right, top, bottom;
        return fullPixels(m.a * rect.x + m.tx, m.a * (rect.x + rect.w) + m.tx, left, right) &&
               fullPixels(m.d * rect.y + m.ty, m.d * (rect.y + rect.h) + m.ty, top, bottom) &&
               found({left, top, right - left, bottom - top});
    };
    for (const auto& command : graphics.commands()) {
        bool done = std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, gfx::BeginFill> || std::is_same_v<T, gfx::EndFill>) {
                    if (fillFound()) {
                        return true;
                    }
                    filling = false;
                    if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                        filling = true;
                        opaque = c.fill.kind == Fill::Kind::Solid && c.fill.alpha >= 1;
                        rects = 0;
                    }
                } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                    rect = c;
                    ++rects;
                } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                    path.moveTo(c.x, c.y);
                } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                    path.lineTo(c.x, c.y);
                } else if constexpr (std::is_same_v<T, gfx::ClosePath>) {
                    path.closed = true;
                } else if constexpr (!std::is_same_v<T, gfx::SetLineStyle> &&
                                     !std::is_same_v<T, gfx::SetLineGradient> &&
                                     !std::is_same_v<T, gfx::SetLineDash> &&
                                     !std::is_same_v<T, gfx::SetWinding>) {
                    // Any other outline in the fill may cut a hole in it.
                    rects += 2;
                }
                return false;
            },
            command);
        if (done) {
            return true;
        }
    }
    return fillFound();
}

cairo_rectangle_int_t OpaqueCover::largestOpaqueRect(const DisplayObject& node,
                                                     const Matrix& contentToDevice) {
    cairo_rectangle_int_t largest{0, 0, 0, 0};
    auto keep = [&largest](const cairo_rectangle_int_t& r) {
        if (static_cast<int64_t>(r.width) * r.height > static_cast<int64_t>(largest.width) * largest.height) {
            largest = r;
        }
        return false;
    };
    if (const Graphics* graphics = node.graphicsOrNull()) {
        forEachOpaqueRect(*graphics, contentToDevice, keep);
    }
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
    if (!container) {
        return largest;
    }
    for (const auto& child : container->children()) {
        Matrix m = contentToDevice * child->matrix();
        if (!TreePainter::isDrawn(*child) || !plainLook(*child) || !drawableMatrix(m)) {
            continue;
        }
        cairo_rectangle_int_t inside = largestOpaqueRect(*child, m);
        keep(inside);
    }
    return largest;
}

OpaqueCover OpaqueCover::find(const DisplayObject& root, const Matrix& rootToDevice,
                              const cairo_rectangle_int_t& area, const BoundsMap& bounds,
                              const MovingPictures* moving, BitmapCache& cache) {
    OpaqueCover result;
    result.search(root, rootToDevice, area, bounds, moving, &cache);
    return result;
}

OpaqueCover OpaqueCover::ofPicture(const DisplayObject& node, const Matrix& contentToDevice,
                                   const cairo_rectangle_int_t& area) {
    OpaqueCover result;
    if (!TreePainter::isDrawn(node) || !compositesAsIs(node) || !drawableMatrix(contentToDevice)) {
        return result;
    }
    std::unordered_set<const DisplayObject*> ancestors;
    for (const DisplayObject* up = node.parent(); up; up = up->parent()) {
        if (!TreePainter::isDrawn(*up) || !plainLook(*up)) {
            return result;
        }
        ancestors.insert(up);
    }
    if (contentCovers(node, contentToDevice, area)) {
        result._cover = &node;
        result._pictured = true;
        result._ancestors = std::move(ancestors);
    }
    return result;
}

bool OpaqueCover::contentCovers(const DisplayObject& node, const Matrix& contentToDevice,
                                const cairo_rectangle_int_t& area) {
    OpaqueCover inside;
    const BoundsMap none;
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node)) {
        const auto& children = container->children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (inside.search(**child, contentToDevice * (*child)->matrix(), area, none, nullptr, nullptr)) {
                return true;
            }
        }
    }
    const Graphics* graphics = node.graphicsOrNull();
    return graphics && covers(*graphics, contentToDevice, area);
}

bool OpaqueCover::searchPicture(const DisplayObject& node, const Matrix& toDevice,
                                const cairo_rectangle_int_t& area, const Point* moving, BitmapCache& cache) {
    if (!compositesAsIs(node)) {
        return false;
    }
    // Only what lies inside the scroll rectangle is painted.
    if (const auto& scroll = node.scrollRect();
        scroll && !inside(area, toDevice, scroll->width, scroll->height)) {
        return false;
    }
    Matrix shown =
        TreePainter::pictureMatrix(cache, node, TreePainter::contentMatrix(node, toDevice), moving);
    if (!contentCovers(node, shown, area)) {
        return false;
    }
    _cover = &node;
    _pictured = true;
    return true;
}

bool OpaqueCover::search(const DisplayObject& node, const Matrix& toDevice, const cairo_rectangle_int_t& area,
                         const BoundsMap& bounds, const MovingPictures* moving, BitmapCache* cache) {
    if (!TreePainter::isDrawn(node) || !drawableMatrix(toDevice)) {
        return false;
    }
    const Point* movingAt = nullptr;
    if (moving) {
        if (auto it = moving->find(&node); it != moving->end()) {
            movingAt = &it->second;
        }
    }
    if (movingAt || node.cacheAsBitmap()) {
        return cache && searchPicture(node, toDevice, area, movingAt, *cache);
    }
    if (!plainLook(node)) {
        return false;
    }
    if (auto it = bounds.find(&node); it != bounds.end()) {
        const Rectangle& r = it->second;
        if (!(r.x <= area.x && r.y <= area.y && r.right() >= area.x + area.width &&
              r.bottom() >= area.y + area.height)) {
            return false;
        }
    }
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node)) {
        const auto& children = container->children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (search(**child, toDevice * (*child)->matrix(), area, bounds, moving, cache)) {
                _ancestors.insert(&node);
                return true;
            }
        }
    }
    // An object's own drawing is painted first, under its other content and its children.
    const Graphics* graphics = node.graphicsOrNull();
    if (graphics && covers(*graphics, toDevice, area)) {
        _cover = &node;
        return true;
    }
    return false;
}

}  // namespace platform
