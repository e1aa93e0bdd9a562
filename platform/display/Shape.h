#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

// A vector drawing with no children; not interactive itself.
class Shape : public DisplayObject {
  public:
    Shape();

    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }
    Graphics* graphicsOrNull() override { return &_graphics; }
    const Graphics* graphicsOrNull() const override { return &_graphics; }

    bool isInteractive() const override { return false; }
    Rectangle contentBounds() const override { return _graphics.bounds(); }
    bool hitContent(double x, double y) const override { return _graphics.hitTest(x, y); }

  private:
    Graphics _graphics;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace platform
