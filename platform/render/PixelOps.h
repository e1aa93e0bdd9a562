#pragma once

#include <cstdint>

#include "platform/geom/ColorTransform.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;

namespace platform {

// Unmultiplied 0xAARRGGBB to Cairo's premultiplied pixel and back.
uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t pixel);

// Runs every pixel of an ARGB32 image surface through a colour transform. Fully transparent
// pixels stay transparent: a transform recolours what was drawn, never the empty space.
void applyColorTransform(cairo_surface_t* image, const ColorTransform& transform);

// Narrows the context's clip to a region of device pixels.
void clipToRegion(cairo_t* cr, const cairo_region_t* region);

}  // namespace platform
