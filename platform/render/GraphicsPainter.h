#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/render/RenderContext.h"

namespace platform {

// Replays a Graphics command list with Cairo. A fill runs from beginFill to endFill or the next
// beginFill; its outlines close by themselves and overlapping parts follow its winding. Lines
// are painted over the fill they were drawn with. Thickness 0 is a one-pixel hairline and
// unscaled lines keep their thickness in device pixels whatever the transform.
class GraphicsPainter {
  public:
    explicit GraphicsPainter(const RenderContext& context) : _ctx(context), _cr(context.cairo()) {}

    void paint(const Graphics& graphics);

    // Whether every colour of the drawing can go through a colour transform one by one (true
    // unless it has bitmap fills).
    static bool takesColorTransform(const Graphics& graphics);

    // A hash of the whole command list: equal drawings give equal values.
    static uint64_t fingerprint(const Graphics& graphics);

    // How far strokes may reach past Graphics::bounds(): in local units for scaled lines
    // (miters, square caps) and in device pixels for hairlines and unscaled lines.
    struct Slack {
        double local = 0;
        double device = 0;
    };
    static Slack strokeSlack(const Graphics& graphics);

  private:
    struct Op {
        enum class Kind { Move, Line, Curve, Close } kind;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    };

    void handle(const gfx::SetLineStyle& c);
    void handle(const gfx::SetLineGradient& c);
    void handle(const gfx::BeginFill& c);
    void handle(const gfx::EndFill&) { closeFill(); }
    void handle(const gfx::MoveTo& c);
    void handle(const gfx::LineTo& c);
    void handle(const gfx::CurveTo& c);
    void handle(const gfx::CubicCurveTo& c);
    void handle(const gfx::DrawRect& c);
    void handle(const gfx::DrawRoundRect& c);
    void handle(const gfx::DrawEllipse& c);
    void handle(const gfx::ClosePath&);
    void handle(const gfx::SetLineDash& c);
    void handle(const gfx::SetWinding& c) { _winding = _fillWinding = c.winding; }

    bool lineActive() const { return !_line.isNone(); }
    void segment(const Op& op, Point end);
    void closedShape(const std::vector<Op>& ops, Point penAfter);
    void closeFill();
    void flushStroke();
    // Fills or strokes the current path, through the coverage cache where it takes it.
    void finish(bool stroke, bool solid);
    void buildPath(const std::vector<Op>& ops) const;
    bool setGradientSource(const Gradient& gradient) const;
    bool setFillSource(const Fill& fill) const;

    const RenderContext& _ctx;
    cairo_t* _cr;

    bool _filling = false;
    Fill _fill;
    Winding _winding = Winding::EvenOdd;
    Winding _fillWinding = Winding::EvenOdd;
    std::vector<Op> _fillPath;
    bool _fillOpen = false;
    Point _fillStart;

    LineStyle _line;
    std::optional<Gradient> _lineGradient;
    std::vector<Op> _strokePath;
    bool _strokeHasPen = false;
    // Where the stroke's current outline began.
    Point _strokeStart;

    Point _pen;
};

}  // namespace platform
