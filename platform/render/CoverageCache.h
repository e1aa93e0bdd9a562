#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform {

// The coverage of vector fills and strokes in a solid colour that are drawn frame after frame,
// kept as 8-bit masks so that drawing one again costs only its blending, not its rasterizing.
// A mask is made when the same outline is drawn again in a later frame with the same settings (its
// device-space path relative to a whole pixel, fill rule, antialiasing, tolerance, and for a
// stroke the line settings and the linear part of the transform); it serves at any whole-pixel
// offset and in any colour. A mask holds the coverage Cairo computes for the outline; an opaque
// colour is blended through it with the arithmetic of Cairo's own spans and a translucent one
// composited through it by Pixman as Cairo does, so the pixels are the ones Cairo draws.
// Only outlines drawn straight onto an image (no group) through a clip of whole-pixel
// rectangles are taken; outlines whose edges all run straight across or down, which Cairo
// fills as boxes quickly, and anything else are left to Cairo.
// Safe to share between threads; endFrame() between frames, when no drawing is under way.
class CoverageCache {
  public:
    CoverageCache() = default;
    CoverageCache(const CoverageCache&) = delete;
    CoverageCache& operator=(const CoverageCache&) = delete;
    ~CoverageCache();

    // Draws the current path of `cr` as cairo_fill (or cairo_stroke) would with its solid
    // source, and clears the path, if the cache takes it; false (nothing done) otherwise.
    bool draw(cairo_t* cr, bool stroke);

    // Forgets the masks not used for a while. No mask is made past the budget.
    void endFrame();

    void setBudget(size_t bytes) { _budget = bytes; }
    size_t bytes() const { return _bytes; }
    size_t masks() const;
    // Draws that used a mask, and masks made, since the start.
    int64_t hits() const { return _hits; }
    int64_t made() const { return _made; }
    // The share of this frame's fills and strokes so far that came from masks (0 if none).
    double frameHitShare() const;

  private:
    struct Entry {
        cairo_surface_t* mask = nullptr;
        // The mask's top-left corner from the path's anchor pixel.
        int offsetX = 0, offsetY = 0;
        int64_t firstSeen = 0;
        // Too large for a mask, or for the budget when it would have been made.
        bool refused = false;
        int64_t lastUsed = 0;
    };
    void release(Entry& entry);

    std::mutex _mutex;
    std::unordered_map<std::string, Entry> _entries;
    // Cairo's pixel for each source colour seen (r, g, b, a).
    std::map<std::array<double, 4>, uint32_t> _pixels;
    size_t _bytes = 0;
    size_t _budget = size_t{48} << 20;
    int64_t _frame = 0;
    int64_t _hits = 0;
    int64_t _made = 0;
    int64_t _frameLookups = 0;
    int64_t _frameHits = 0;
};

}  // namespace platform
