/*
 * Gives tests a stage they can draw and read back without a window or real time. A test fills the
 * stage, calls render(), which draws the changes and returns the frame's statistics, then reads
 * pixels from the renderer's image. The free functions build simple shapes and compare colours or
 * whole pictures.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

namespace platform::testing {

// A small stage on a virtual clock with a renderer, for tests that look at pixels.
struct RenderScene {
    explicit RenderScene(int width = 40, int height = 40)
        : loop(std::make_unique<VirtualClock>()), stage(std::make_shared<Stage>(loop, width, height)) {}

    RenderStats render() { return renderer.render(*stage); }
    // Drops the alpha so that results compare with plain RGB constants.
    uint32_t pixel(int x, int y) const { return renderer.image()->getPixel32(x, y) & 0xFFFFFF; }

    // Declared before the stage, which is constructed from it.
    EventLoop loop;
    std::shared_ptr<Stage> stage;
    Renderer renderer;
};

// The rectangle lies in the shape's own coordinates and the shape stays at 0, 0, so a later setX
// adds to x.
inline std::shared_ptr<Shape> rectShape(double x, double y, double w, double h, uint32_t color,
                                        double alpha = 1) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(color, alpha);
    shape->graphics().drawRect(x, y, w, h);
    shape->graphics().endFill();
    return shape;
}

inline int channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}
inline int red(uint32_t rgb) {
    return channel(rgb, 16);
}
inline int green(uint32_t rgb) {
    return channel(rgb, 8);
}
inline int blue(uint32_t rgb) {
    return channel(rgb, 0);
}

// The largest difference of any channel of any pixel of two pictures of one size.
inline int largestDifference(const BitmapData& a, const BitmapData& b) {
    // Walks the size of `a`, so `b` must be at least as large.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            for (int shift : {0, 8, 16, 24}) {
                worst = std::max(worst, std::abs(channel(p, shift) - channel(q, shift)));
            }
        }
    }
    return worst;
}

}  // namespace platform::testing
