#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/geom/Matrix.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;

namespace platform {

class DisplayObject;

// The pictures of objects drawn with cacheAsBitmap, in device pixels. A picture is kept while
// the object's subtree is unchanged and its transform differs from the one it was drawn with
// only by whole pixels of translation. Changes below the object invalidate the picture through
// invalidate(); changes of the object's own drawing or children show in its content key.
// A picture is drawn in parts, as frames show them: a screen sliding in is drawn a strip at a
// time, not whole on its first frame.
class BitmapCache {
  public:
    struct Entry {
        cairo_surface_t* surface = nullptr;
        // The parts of the picture drawn so far, in the device pixels of `matrix`.
        cairo_region_t* drawn = nullptr;
        // The transform the picture was drawn with.
        Matrix matrix;
        // What the object itself held when drawn: its drawing and its children.
        uint64_t contentKey = 0;
        bool valid = false;
        std::weak_ptr<void> owner;
    };

    BitmapCache() = default;
    BitmapCache(const BitmapCache&) = delete;
    BitmapCache& operator=(const BitmapCache&) = delete;
    ~BitmapCache();

    Entry& entry(const DisplayObject& object);
    // The object's picture, if any, is drawn again next time.
    void invalidate(const DisplayObject* object);
    void invalidateAll();
    // Frees the object's picture now.
    void forget(const DisplayObject* object);
    // Frees the pictures of objects that are gone or no longer cached.
    void sweep();
    // Frees the pictures of objects that are gone.
    void sweepGone();
    size_t size() const { return _entries.size(); }
    // Whether the object has a picture of what it holds now (wherever it was drawn).
    bool holds(const DisplayObject& object) const;
    // The objects with a picture, or about to have one, that still live.
    std::vector<const DisplayObject*> liveObjects() const;
    // The pixels of all pictures held.
    size_t pixels() const;
    // Held while a picture is looked up or drawn, by bands drawing at once; a picture's drawing
    // may look up the pictures inside it.
    std::recursive_mutex& mutex() { return _mutex; }

    // A value that changes with the object's own drawing and with its list of children.
    static uint64_t contentKey(const DisplayObject& object);
    // Whether a picture drawn under `drawn` can be reused under `now`: the same but for a
    // translation by whole pixels, or by any amount when `snap` (then drawn at the nearest).
    static bool reusable(const Matrix& drawn, const Matrix& now, bool snap = false);
    static void release(Entry& entry);

  private:
    std::unordered_map<const DisplayObject*, Entry> _entries;
    std::recursive_mutex _mutex;
};

}  // namespace platform
