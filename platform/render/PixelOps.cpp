#include "platform/render/PixelOps.h"

#include <cairo.h>

#include <array>
#include <cstddef>

namespace platform {

uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) {
        return argb;
    }
    if (a == 0) {
        return 0;
    }
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    uint32_t r = mul((argb >> 16) & 0xFF), g = mul((argb >> 8) & 0xFF), b = mul(argb & 0xFF);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t unpremultiply(uint32_t pixel) {
    uint32_t a = pixel >> 24;
    if (a == 255) {
        return pixel;
    }
    if (a == 0) {
        return 0;
    }
    auto div = [a](uint32_t c) {
        uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    uint32_t r = div((pixel >> 16) & 0xFF), g = div((pixel >> 8) & 0xFF), b = div(pixel & 0xFF);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

namespace {

using Table = std::array<uint8_t, 256>;

Table channelTable(double multiplier, double offset) {
    Table t{};
    for (int v = 0; v < 256; ++v) {
        t[static_cast<size_t>(v)] = ColorTransform::applyChannel(v, multiplier, offset);
    }
    return t;
}

}  // namespace

void applyColorTransform(cairo_surface_t* image, const ColorTransform& ct) {
    if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) {
        return;
    }
    cairo_surface_flush(image);
    Table red = channelTable(ct.redMultiplier, ct.redOffset);
    Table green = channelTable(ct.greenMultiplier, ct.greenOffset);
    Table blue = channelTable(ct.blueMultiplier, ct.blueOffset);
    Table alpha = channelTable(ct.alphaMultiplier, ct.alphaOffset);
    int w = cairo_image_surface_get_width(image);
    int h = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    if (!data) {
        return;
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            if (p == 0) {
                continue;
            }
            uint32_t u = unpremultiply(p);
            uint32_t a = alpha[u >> 24];
            uint32_t r = red[(u >> 16) & 0xFF], g = green[(u >> 8) & 0xFF], b = blue[u & 0xFF];
            row[x] = premultiply((a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    cairo_surface_mark_dirty(image);
}

void clipToRegion(cairo_t* cr, const cairo_region_t* region) {
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t box;
        cairo_region_get_rectangle(region, i, &box);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    }
    cairo_clip(cr);
}

}  // namespace platform
