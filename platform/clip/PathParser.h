#pragma once

#include <string_view>
#include <vector>

#include "platform/clip/ClipModel.h"
#include "platform/core/Result.h"

namespace platform::clip {

// Parses the whole SVG path syntax (M L H V C S Q T A Z, absolute and relative, implicit
// repeats, numbers run together) into absolute move, line, quadratic, cubic and close commands.
// Arcs become cubic curves. More than maxCommands output commands is an error.
class PathParser {
  public:
    static Result<std::vector<PathCommand>> parse(std::string_view data, size_t maxCommands);

    // Appends the cubic curves of an SVG elliptical arc from (x0, y0) to (x, y).
    static void appendArc(std::vector<PathCommand>& out, double x0, double y0, double rx, double ry,
                          double rotationDeg, bool largeArc, bool sweep, double x, double y);
};

}  // namespace platform::clip
