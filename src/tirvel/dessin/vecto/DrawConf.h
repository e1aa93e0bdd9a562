#pragma once

#include <cstdint>

namespace tirvel::dessin::vecto {

// The style of the shapes drawn: line, fill and whether regular proportions are kept.
// The controller owns one; its drawer reads it at every redraw.
class DrawConf {
  public:
    double lineThickness = 1;
    uint32_t lineColor = 0;
    double lineAlpha = 1;
    uint32_t fillColor = 0;
    // Whole numbers only: 0 is transparent, 1 opaque.
    uint32_t fillAlpha = 1;
    bool isLineStyle = true;
    bool isFilled = true;
    bool isSizeConstrained = true;

    // A fill opacity given as a fraction keeps its integer part, within 0..1, so that neither a
    // negative nor a non-finite value can reach the unsigned field.
    void setFillAlpha(double pAlpha) { fillAlpha = pAlpha >= 1 ? 1u : 0u; }
};

}  // namespace tirvel::dessin::vecto
