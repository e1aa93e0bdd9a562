#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform {

class BitmapData;

enum class CapsStyle { Round, None, Square };
enum class JointStyle { Round, Miter, Bevel };
enum class GradientType { Linear, Radial };
enum class SpreadMethod { Pad, Reflect, Repeat };
// How overlapping parts of one fill count: even-odd cancels them, non-zero fills unless the
// outlines wind opposite ways.
enum class Winding { EvenOdd, NonZero };

struct LineStyle {
    // NaN thickness means "no line".
    double thickness = NAN;
    uint32_t color = 0;
    double alpha = 1;
    bool pixelHinting = false;
    // False keeps the line's thickness whatever the scale ("unscaled" lines).
    bool scaled = true;
    CapsStyle caps = CapsStyle::Round;
    JointStyle joints = JointStyle::Round;
    double miterLimit = 3;
    // Dash and gap lengths in turn, in the line's units; empty for a solid line.
    std::vector<double> dashes;
    double dashOffset = 0;

    bool isNone() const { return !(thickness >= 0); }
};

struct Gradient {
    GradientType type = GradientType::Linear;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<int> ratios;  // 0..255
    // Maps the gradient box (-819.2..819.2 on both axes) to shape space.
    Matrix matrix;
    SpreadMethod spread = SpreadMethod::Pad;
    double focalPointRatio = 0;
};

struct Fill {
    enum class Kind { Solid, Gradient, Bitmap } kind = Kind::Solid;
    uint32_t color = 0;
    double alpha = 1;
    Gradient gradient;
    std::shared_ptr<BitmapData> bitmap;
    Matrix matrix;
    bool repeat = true;
    bool smooth = false;
};

namespace gfx {
struct SetLineStyle {
    LineStyle style;
};
struct SetLineGradient {
    Gradient gradient;
};
struct BeginFill {
    Fill fill;
};
struct EndFill {};
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
struct CurveTo {  // quadratic
    double cx, cy, x, y;
};
struct CubicCurveTo {
    double c1x, c1y, c2x, c2y, x, y;
};
struct DrawRect {
    double x, y, w, h;
};
struct DrawRoundRect {
    double x, y, w, h, ellipseW, ellipseH;
};
struct DrawEllipse {
    double x, y, w, h;
};
struct ClosePath {};
struct SetLineDash {
    std::vector<double> dashes;
    double offset;
};
struct SetWinding {
    Winding winding;
};
}  // namespace gfx

using GraphicsCommand =
    std::variant<gfx::SetLineStyle, gfx::SetLineGradient, gfx::BeginFill, gfx::EndFill, gfx::MoveTo,
                 gfx::LineTo, gfx::CurveTo, gfx::CubicCurveTo, gfx::DrawRect, gfx::DrawRoundRect,
                 gfx::DrawEllipse, gfx::ClosePath, gfx::SetLineDash, gfx::SetWinding>;

// A vector drawing recorded as a list of commands, replayed by the renderer. Fills follow the
// drawing-API rules: a fill runs from beginFill to endFill (or the next beginFill), its
// outlines are closed automatically, and overlapping parts of one fill cancel (even-odd) unless
// setWinding asked for non-zero.
// The filled area is the hit area; strokes count too.
class Graphics {
  public:
    void clear();
    void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1, bool pixelHinting = false,
                   bool scaled = true, CapsStyle caps = CapsStyle::Round,
                   JointStyle joints = JointStyle::Round, double miterLimit = 3);
    void lineGradientStyle(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<int> ratios, Matrix matrix = {},
                           SpreadMethod spread = SpreadMethod::Pad);
    void beginFill(uint32_t color, double alpha = 1);
    void beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<int> ratios, Matrix matrix = {},
                           SpreadMethod spread = SpreadMethod::Pad, double focalPointRatio = 0);
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, Matrix matrix = {}, bool repeat = true,
                         bool smooth = false);
    void endFill();
    // Dashes for the current line style, until the next lineStyle: dash and gap lengths in turn
    // (an odd list is repeated once), starting `offset` into the pattern. An empty list, a
    // negative or non-finite length or a pattern of length zero leaves the line solid.
    void lineDash(std::vector<double> dashes, double offset = 0);
    // The overlap rule of the current fill and of the fills begun after it (even-odd until set).
    void setWinding(Winding winding);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    // Closes the current outline with a line back to where it began (its moveTo, or where the
    // fill began); the line joins there as at any other corner instead of ending in two caps.
    void closePath();
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = NAN);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    const std::vector<GraphicsCommand>& commands() const { return _commands; }
    bool empty() const { return _commands.empty(); }

    // Local bounds of everything drawn, strokes included.
    Rectangle bounds() const;
    // Whether a local point lies in a filled area or on a stroke.
    bool hitTest(double x, double y) const;

    // Told whenever the drawing changes, so its owner can ask for a redraw.
    void setChangeHook(std::function<void()> hook) { _changed = std::move(hook); }

    // Geometry flattened into polygons: one entry per fill or stroke run, for hit tests and bounds.
    struct Polygon {
        std::vector<std::vector<Point>> rings;
        bool filled = false;
        Winding winding = Winding::EvenOdd;
        double strokeHalfWidth = 0;
    };
    std::vector<Polygon> flatten() const;

  private:
    void add(GraphicsCommand command);

    std::vector<GraphicsCommand> _commands;
    std::function<void()> _changed;
    mutable bool _cacheValid = false;
    mutable Rectangle _boundsCache;
    mutable std::vector<Polygon> _flatCache;
};

}  // namespace platform
