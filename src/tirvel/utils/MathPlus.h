#pragma once

#include <numbers>

namespace tirvel::utils {

// Angle conversions between degrees and radians. Header-only, so that any library of the
// toolkit can use it without linking one more.
class MathPlus {
  public:
    static constexpr double degToRad(double pDeg) { return pDeg * std::numbers::pi / 180.0; }
    static constexpr double radToDeg(double pRad) { return pRad * 180.0 / std::numbers::pi; }
};

}  // namespace tirvel::utils
