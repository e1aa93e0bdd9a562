#pragma once

#include <cstddef>
#include <vector>

#include "platform/clip/ClipModel.h"
#include "platform/core/Result.h"

namespace platform::clip {

// What drawing a clip document costs: the area its shapes and pictures cover, every use of a
// symbol expanded, on the frame of each timeline where it is highest, in document units. A few
// hundred bytes of reuse can stand for tens of thousands of large shapes, so the cost is
// bounded as the document is read, where the parse limits bound its size.
//
// Each shape counts the area of its bounding box (grown by half its stroke) under the
// transforms above it; a picture its box. The cost of what a timeline shows at one frame is at
// most the painted area of the document's top-level children, each of which paints at most the
// reference area once per shape in it, since drawing is clipped to the stage.
class PaintCost {
  public:
    PaintCost() = delete;

    // The area drawing is compared with: the declared stage, or for a document without one
    // (a library) a 1024 x 1024 screen.
    static double referenceArea(const ClipDocument& doc);
    // The painted area of one instance of a symbol, and of the document's main timeline.
    static double symbolArea(const ClipDocument& doc, std::size_t symbol);
    static double rootArea(const ClipDocument& doc);
    // Refuses ("too-large") a document whose main timeline or any class (a symbol code can
    // create) paints more than maxOverdraw times the reference area.
    static Status check(const ClipDocument& doc, double maxOverdraw);
};

}  // namespace platform::clip
