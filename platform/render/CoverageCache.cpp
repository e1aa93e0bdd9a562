#include "platform/render/CoverageCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Masks not used for this many frames are dropped.
constexpr int64_t kKeepFrames = 120;
// How often the old ones are looked for.
constexpr int64_t kSweepEvery = 30;
// Larger outlines are left to Cairo: their mask would cost more memory than it saves time.
constexpr int64_t kMaxMaskPixels = int64_t{2048} * 2048;

template <class T>
void put(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool whole(double v) {
    return v == std::floor(v) && std::abs(v) < (1 << 24);
}

// Two channels at once (bits 0-7 and 16-23) of a * b / 255, rounded with 0x7F as Cairo's spans
// do where they fill an opaque colour by coverage.
uint32_t mulSpan2(uint32_t a, uint32_t b) {
    uint32_t t = (a & 0xFF00FF) * b + 0x7F007F;
    return ((t + ((t >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
}

// Two channels' sum, each kept at most 0xFF.
uint32_t addSaturated2(uint32_t a, uint32_t b) {
    uint32_t t = a + b;
    t |= 0x1000100 - ((t >> 8) & 0xFF00FF);
    return t & 0xFF00FF;
}

// An opaque colour at coverage c over dst: pixel * c + dst * (255 - c).
uint32_t blendOpaque(uint32_t pixel, uint32_t c, uint32_t dst) {
    uint32_t rest = 255 - c;
    return addSaturated2(mulSpan2(pixel, c), mulSpan2(dst, rest)) |
           (addSaturated2(mulSpan2(pixel >> 8, c), mulSpan2(dst >> 8, rest)) << 8);
}

uint32_t blend(uint32_t pixel, uint32_t c, uint32_t dst) {
    return c == 0 ? dst : c == 255 ? pixel : blendOpaque(pixel, c, dst);
}

// The pixel Cairo makes of a solid source: it is painted alone on one pixel.
uint32_t pixelOf(double r, double g, double b, double a) {
    uint32_t pixel = 0;
    cairo_surface_t* one = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(&pixel),
                                                               CAIRO_FORMAT_ARGB32, 1, 1, 4);
    cairo_t* cr = cairo_create(one);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(one);
    cairo_surface_destroy(one);
    return pixel;
}

// Whether every edge runs straight across or down: Cairo fills such outlines as boxes.
bool rectilinear(const cairo_path_t* path) {
    double x = 0, y = 0, startX = 0, startY = 0;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                x = startX = d[1].point.x;
                y = startY = d[1].point.y;
                break;
            case CAIRO_PATH_LINE_TO:
                if (d[1].point.x != x && d[1].point.y != y) {
                    return false;
                }
                x = d[1].point.x;
                y = d[1].point.y;
                break;
            case CAIRO_PATH_CURVE_TO:
                return false;
            case CAIRO_PATH_CLOSE_PATH:
                if (x != startX && y != startY) {
                    return false;
                }
                x = startX;
                y = startY;
                break;
        }
    }
    return true;
}

struct PathDeleter {
    void operator()(cairo_path_t* p) const { cairo_path_destroy(p); }
};
struct ClipDeleter {
    void operator()(cairo_rectangle_list_t* l) const { cairo_rectangle_list_destroy(l); }
};

}  // namespace

CoverageCache::~CoverageCache() {
    for (auto& [key, entry] : _entries) {
        release(entry);
    }
}

void CoverageCache::release(Entry& entry) {
    if (entry.mask) {
        _bytes -= static_cast<size_t>(cairo_image_surface_get_stride(entry.mask)) *
                  static_cast<size_t>(cairo_image_surface_get_height(entry.mask));
        cairo_surface_destroy(entry.mask);
        entry.mask = nullptr;
    }
}

size_t CoverageCache::masks() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [](const auto& e) { return e.second.mask != nullptr; }));
}

bool CoverageCache::draw(cairo_t* cr, bool stroke) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_get_group_target(cr) != target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) {
        return false;
    }
    cairo_format_t format = cairo_image_surface_get_format(target);
    double r, g, b, a;
    if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) ||
        cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // In device space from here on (less the target's own offset), where paths and clips are
    // whole numbers of 1/256 pixel.
    cairo_identity_matrix(cr);
    struct RestoreMatrix {
        cairo_t* cr;
        const cairo_matrix_t* m;
        ~RestoreMatrix() { cairo_set_matrix(cr, m); }
    } restore{cr, &m};

    std::unique_ptr<cairo_path_t, PathDeleter> path(cairo_copy_path(cr));
    if (path->status != CAIRO_STATUS_SUCCESS || path->num_data == 0 || rectilinear(path.get())) {
        return false;
    }
    std::unique_ptr<cairo_rectangle_list_t, ClipDeleter> clip(cairo_copy_clip_rectangle_list(cr));
    if (clip->status != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& box = clip->rectangles[i];
        if (!whole(box.x) || !whole(box.y) || !whole(box.width) || !whole(box.height)) {
            return false;
        }
    }
    double minX = INFINITY, minY = INFINITY;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        for (int p = 1; p < path->data[i].header.length; ++p) {
            minX = std::min(minX, path->data[i + p].point.x);
            minY = std::min(minY, path->data[i + p].point.y);
        }
    }
    if (!(std::abs(minX) < (1 << 22) && std::abs(minY) < (1 << 22))) {
        return false;
    }
    // The path relative to its anchor pixel, and everything else that shapes its coverage.
    double anchorX = std::floor(minX), anchorY = std::floor(minY);
    std::string key;
    key.reserve(64 + static_cast<size_t>(path->num_data) * 16);
    put(key, stroke);
    put(key, cairo_get_antialias(cr));
    put(key, cairo_get_tolerance(cr));
    std::vector<double> dashes;
    double dashOffset = 0;
    if (stroke) {
        dashes.resize(static_cast<size_t>(cairo_get_dash_count(cr)));
        cairo_get_dash(cr, dashes.data(), &dashOffset);
        for (double v :
             {cairo_get_line_width(cr), cairo_get_miter_limit(cr), dashOffset, m.xx, m.yx, m.xy, m.yy}) {
            put(key, v);
        }
        put(key, cairo_get_line_cap(cr));
        put(key, cairo_get_line_join(cr));
        key.append(reinterpret_cast<const char*>(dashes.data()), dashes.size() * sizeof(double));
    } else {
        put(key, cairo_get_fill_rule(cr));
    }
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        put(key, path->data[i].header.type);
        for (int p = 1; p < path->data[i].header.length; ++p) {
            put(key, path->data[i + p].point.x - anchorX);
            put(key, path->data[i + p].point.y - anchorY);
        }
    }

    cairo_surface_t* mask = nullptr;
    int maskX = 0, maskY = 0;
    uint32_t pixel = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto [it, fresh] = _entries.try_emplace(std::move(key));
        Entry& entry = it->second;
        entry.lastUsed = _frame;
        ++_frameLookups;
        if (fresh) {
            entry.firstSeen = _frame;
        }
        if (!entry.mask && entry.firstSeen == _frame) {
            // New this frame: Cairo draws it, as it draws what is seen only once.
            return false;
        }
        if (!entry.mask && (entry.refused || _bytes >= _budget)) {
            return false;
        }
        if (!entry.mask) {
            double x0, y0, x1, y1;
            if (stroke) {
                cairo_set_matrix(cr, &m);
                cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
                double xs[4], ys[4];
                double cx[4] = {x0, x1, x0, x1}, cy[4] = {y0, y0, y1, y1};
                for (int i = 0; i < 4; ++i) {
                    xs[i] = cx[i];
                    ys[i] = cy[i];
                    cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
                }
                x0 = *std::min_element(xs, xs + 4);
                x1 = *std::max_element(xs, xs + 4);
                y0 = *std::min_element(ys, ys + 4);
                y1 = *std::max_element(ys, ys + 4);
                cairo_identity_matrix(cr);
            } else {
                cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
            }
            if (!(x1 > x0 && y1 > y0) || !std::isfinite(x0 + x1 + y0 + y1)) {
                return false;
            }
            // A pixel of room each side for rounding.
            double left = std::floor(x0) - 1, top = std::floor(y0) - 1;
            double width = std::ceil(x1) + 1 - left, height = std::ceil(y1) + 1 - top;
            if (width * height > static_cast<double>(kMaxMaskPixels) ||
                _bytes + static_cast<size_t>(width * height) > _budget) {
                entry.refused = true;
                return false;
            }
            cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width),
                                                               static_cast<int>(height));
            if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(made);
                return false;
            }
            cairo_surface_set_device_offset(made, -left, -top);
            cairo_t* m8 = cairo_create(made);
            cairo_set_antialias(m8, cairo_get_antialias(cr));
            cairo_set_tolerance(m8, cairo_get_tolerance(cr));
            cairo_set_fill_rule(m8, cairo_get_fill_rule(cr));
            cairo_set_source_rgba(m8, 0, 0, 0, 1);
            cairo_append_path(m8, path.get());
            if (stroke) {
                cairo_set_matrix(m8, &m);
                cairo_set_line_width(m8, cairo_get_line_width(cr));
                cairo_set_line_cap(m8, cairo_get_line_cap(cr));
                cairo_set_line_join(m8, cairo_get_line_join(cr));
                cairo_set_miter_limit(m8, cairo_get_miter_limit(cr));
                cairo_set_dash(m8, dashes.data(), static_cast<int>(dashes.size()), dashOffset);
                cairo_stroke(m8);
            } else {
                cairo_fill(m8);
            }
            bool ok = cairo_status(m8) == CAIRO_STATUS_SUCCESS;
            cairo_destroy(m8);
            cairo_surface_flush(made);
            cairo_surface_set_device_offset(made, 0, 0);
            if (!ok) {
                cairo_surface_destroy(made);
                return false;
            }
            entry.mask = made;
            entry.offsetX = static_cast<int>(left - anchorX);
            entry.offsetY = static_cast<int>(top - anchorY);
            _bytes += static_cast<size_t>(cairo_image_surface_get_stride(made)) * static_cast<size_t>(height);
            ++_made;
        }
        ++_hits;
        ++_frameHits;
        mask = entry.mask;
        maskX = static_cast<int>(anchorX) + entry.offsetX;
        maskY = static_cast<int>(anchorY) + entry.offsetY;
        auto known = _pixels.find({r, g, b, a});
        if (known == _pixels.end()) {
            known = _pixels.emplace(std::array<double, 4>{r, g, b, a}, pixelOf(r, g, b, a)).first;
        }
        pixel = known->second;
    }

    if ((pixel >> 24) != 0xFF) {
        // A translucent colour goes through the mask as Pixman composites any solid colour
        // through coverage.
        cairo_mask_surface(cr, mask, maskX, maskY);
        cairo_new_path(cr);
        return true;
    }
    // Masks live until endFrame(), after every band is done.
    const uint8_t* coverage = cairo_image_surface_get_data(mask);
    int maskStride = cairo_image_surface_get_stride(mask);
    int maskW = cairo_image_surface_get_width(mask), maskH = cairo_image_surface_get_height(mask);
    double offX = 0, offY = 0;
    cairo_surface_get_device_offset(target, &offX, &offY);
    cairo_surface_flush(target);
    uint8_t* data = cairo_image_surface_get_data(target);
    int stride = cairo_image_surface_get_stride(target);
    int targetW = cairo_image_surface_get_width(target), targetH = cairo_image_surface_get_height(target);
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& box = clip->rectangles[i];
        // In the target's pixels.
        int x0 = std::max({static_cast<int>(box.x), maskX}) + static_cast<int>(offX);
        int y0 = std::max({static_cast<int>(box.y), maskY}) + static_cast<int>(offY);
        int x1 = std::min(static_cast<int>(box.x + box.width), maskX + maskW) + static_cast<int>(offX);
        int y1 = std::min(static_cast<int>(box.y + box.height), maskY + maskH) + static_cast<int>(offY);
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, targetW);
        y1 = std::min(y1, targetH);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* c = coverage +
                               static_cast<ptrdiff_t>(y - static_cast<int>(offY) - maskY) * maskStride +
                               (x0 - static_cast<int>(offX) - maskX);
            auto* d = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride) + x0;
            int x = x0;
            // Eight pixels at a time where they are all outside or all inside.
            for (; x + 8 <= x1; x += 8, c += 8, d += 8) {
                uint64_t eight;
                std::memcpy(&eight, c, sizeof eight);
                if (eight == 0) {
                    continue;
                }
                if (eight == ~uint64_t{0}) {
                    std::fill(d, d + 8, pixel);
                    continue;
                }
                for (int k = 0; k < 8; ++k) {
                    d[k] = blend(pixel, c[k], d[k]);
                }
            }
            for (; x < x1; ++x, ++c, ++d) {
                *d = blend(pixel, *c, *d);
            }
        }
        if (x1 > x0 && y1 > y0) {
            // In the target's own coordinates, which Cairo offsets itself.
            cairo_surface_mark_dirty_rectangle(target, x0 - static_cast<int>(offX),
                                               y0 - static_cast<int>(offY), x1 - x0, y1 - y0);
        }
    }
    cairo_new_path(cr);
    return true;
}

double CoverageCache::frameHitShare() const {
    return _frameLookups ? static_cast<double>(_frameHits) / static_cast<double>(_frameLookups) : 0;
}

void CoverageCache::endFrame() {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_frame;
    _frameLookups = _frameHits = 0;
    if (_frame % kSweepEvery != 0) {
        return;
    }
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.lastUsed < _frame - kKeepFrames) {
            release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    if (_pixels.size() > 4096) {
        _pixels.clear();
    }
}

}  // namespace platform
