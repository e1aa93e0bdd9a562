#pragma once

#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Point.h"
#include "src/tirvel/dessin/vecto/DrawConf.h"

namespace tirvel::dessin::vecto {

// Renders one stroke at a time into a drawable (any display object with a vector drawing).
class IDrawer {
  public:
    virtual ~IDrawer() = default;

    // Begins a stroke with a tool, the style record (kept by reference until the next start),
    // the start point in the drawable's coordinates and the drawable.
    virtual void start(const std::string& pToolType, DrawConf& pConf, platform::Point pCoord,
                       platform::DisplayObjectPtr pDisplayObDrawable) = 0;
    virtual void drawTo(double pX, double pY) = 0;
    virtual void stop() = 0;
};

}  // namespace tirvel::dessin::vecto
