#pragma once

#include <optional>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform {

// A container with a vector drawing of its own, under its children.
class Sprite : public DisplayObjectContainer {
  public:
    Sprite();

    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }
    Graphics* graphicsOrNull() override { return &_graphics; }
    const Graphics* graphicsOrNull() const override { return &_graphics; }

    Rectangle contentBounds() const override { return _graphics.bounds(); }
    bool hitContent(double x, double y) const override { return _graphics.hitTest(x, y); }

    // Follows the pointer until stopDrag(), kept within bounds (in the parent's space) if given.
    void startDrag(bool lockCenter = false, std::optional<Rectangle> bounds = std::nullopt);
    void stopDrag();

  private:
    Graphics _graphics;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
