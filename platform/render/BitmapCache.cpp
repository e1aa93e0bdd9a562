#include "platform/render/BitmapCache.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/GraphicsPainter.h"

namespace platform {

BitmapCache::~BitmapCache() {
    for (auto& [object, entry] : _entries) {
        release(entry);
    }
}

void BitmapCache::release(Entry& entry) {
    if (entry.surface) {
        cairo_surface_destroy(entry.surface);
        entry.surface = nullptr;
    }
    if (entry.drawn) {
        cairo_region_destroy(entry.drawn);
        entry.drawn = nullptr;
    }
    entry.valid = false;
}

BitmapCache::Entry& BitmapCache::entry(const DisplayObject& object) {
    Entry& e = _entries[&object];
    // The address may belong to a new object by now.
    std::weak_ptr<void> token = object.lifeToken();
    if (e.owner.owner_before(token) || token.owner_before(e.owner)) {
        release(e);
        e.owner = token;
    }
    return e;
}

void BitmapCache::invalidate(const DisplayObject* object) {
    auto it = _entries.find(object);
    if (it != _entries.end()) {
        it->second.valid = false;
    }
}

void BitmapCache::forget(const DisplayObject* object) {
    auto it = _entries.find(object);
    if (it != _entries.end()) {
        release(it->second);
        _entries.erase(it);
    }
}

void BitmapCache::invalidateAll() {
    for (auto& [object, entry] : _entries) {
        entry.valid = false;
    }
}

uint64_t BitmapCache::contentKey(const DisplayObject& object) {
    uint64_t key = 0;
    if (const Graphics* g = object.graphicsOrNull()) {
        key = GraphicsPainter::fingerprint(*g);
    }
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            key = (key ^ reinterpret_cast<uintptr_t>(child.get())) * 1099511628211ull;
        }
    }
    return key;
}

bool BitmapCache::holds(const DisplayObject& object) const {
    auto it = _entries.find(&object);
    return it != _entries.end() && it->second.valid && !it->second.owner.expired() &&
           it->second.contentKey == contentKey(object);
}

std::vector<const DisplayObject*> BitmapCache::liveObjects() const {
    std::vector<const DisplayObject*> live;
    live.reserve(_entries.size());
    for (const auto& [object, entry] : _entries) {
        if (!entry.owner.expired()) {
            live.push_back(object);
        }
    }
    return live;
}

size_t BitmapCache::pixels() const {
    size_t total = 0;
    for (const auto& [object, entry] : _entries) {
        if (entry.surface) {
            total += static_cast<size_t>(cairo_image_surface_get_width(entry.surface)) *
                     static_cast<size_t>(cairo_image_surface_get_height(entry.surface));
        }
    }
    return total;
}

void BitmapCache::sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // The key may be looked at only while its owner lives.
        if (it->second.owner.expired() || !it->first->cacheAsBitmap()) {
            release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void BitmapCache::sweepGone() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.owner.expired()) {
            release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

bool BitmapCache::reusable(const Matrix& drawn, const Matrix& now, bool snap) {
    if (drawn.a != now.a || drawn.b != now.b || drawn.c != now.c || drawn.d != now.d) {
        return false;
    }
    double dx = now.tx - drawn.tx, dy = now.ty - drawn.ty;
    return snap ? std::isfinite(dx) && std::isfinite(dy) : dx == std::round(dx) && dy == std::round(dy);
}

}  // namespace platform
