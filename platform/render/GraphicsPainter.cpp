/*
 * Gathers a drawing's commands into two lists of path operations, one for the current fill and one
 * for the current line, and paints each with Cairo when something ends it. Handlers move a shared
 * pen and append to both lists through segment or closedShape. A change of line flushes the stroke
 * list; the end of a fill goes through closeFill, which paints the fill and then the strokes still
 * waiting. Either way the source is set first, buildPath replays the list and finish tries the
 * coverage cache before Cairo. The static methods only read the commands and paint nothing.
 */
#include "platform/render/GraphicsPainter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/render/BitmapData.h"
#include "platform/render/CoverageCache.h"

namespace platform {
namespace {

// Control-point distance of a cubic Bezier quarter circle.
constexpr double kKappa = 0.5522847498307936;
// Half the side of the gradient box that gradient matrices map to shape space.
constexpr double kGradientHalfBox = 819.2;

bool finite(double v) {
    return std::isfinite(v);
}

// Round leaves the switch for the final return, so a value outside the enumerators also gives
// round caps. joinOf and extendOf follow the same pattern with round joins and padding.
cairo_line_cap_t capOf(CapsStyle caps) {
    switch (caps) {
        case CapsStyle::None:
            return CAIRO_LINE_CAP_BUTT;
        case CapsStyle::Square:
            return CAIRO_LINE_CAP_SQUARE;
        case CapsStyle::Round:
            break;
    }
    return CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t joinOf(JointStyle joints) {
    switch (joints) {
        case JointStyle::Miter:
            return CAIRO_LINE_JOIN_MITER;
        case JointStyle::Bevel:
            return CAIRO_LINE_JOIN_BEVEL;
        case JointStyle::Round:
            break;
    }
    return CAIRO_LINE_JOIN_ROUND;
}

cairo_extend_t extendOf(SpreadMethod spread) {
    switch (spread) {
        case SpreadMethod::Reflect:
            return CAIRO_EXTEND_REFLECT;
        case SpreadMethod::Repeat:
            return CAIRO_EXTEND_REPEAT;
        case SpreadMethod::Pad:
            break;
    }
    return CAIRO_EXTEND_PAD;
}

// Shared by strokeSlack and flushStroke so that the measured reach and the painted width start
// from the same number: 300 becomes 255.
double clampThickness(double t) {
    return std::clamp(t, 0.0, 255.0);
}

// How far past the line's half width a join or cap can reach, as a multiple of the thickness.
double reachFactor(const LineStyle& line) {
    double f = 0.5;
    if (line.joints == JointStyle::Miter) {
        // Cairo's miter limit compares the whole miter length with the line width, and half that
        // length lies outside the centre line. A limit of 3 gives a factor of 1.5; limits below 1
        // count as 1, as they do in flushStroke.
        f = std::max(f, std::max(line.miterLimit, 1.0) / 2);
    }
    if (line.caps == CapsStyle::Square) {
        // The corner of a square cap lies half a width along the line and half a width across it,
        // so its distance from the end point is the diagonal, about 0.707 of the thickness.
        f = std::max(f, std::sqrt(2.0) / 2);
    }
    return f;
}

// FNV-1a over the fields of the commands.
class Hasher {
  public:
    uint64_t value = 1469598103934665603ull;

    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value = (value ^ bytes[i]) * 1099511628211ull;
        }
    }
    // Hashes the object's own bytes, so it suits plain numbers and pointers. A type holding a
    // vector would be hashed by its buffer's address and one with padding by stray bytes; such
    // types need an overload of their own, which is preferred to this template.
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
    void add(const Matrix& m) {
        for (double d : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
            add(d);
        }
    }
    void add(const Gradient& g) {
        add(static_cast<int>(g.type));
        add(g.colors.data(), g.colors.size() * sizeof(uint32_t));
        add(g.alphas.data(), g.alphas.size() * sizeof(double));
        add(g.ratios.data(), g.ratios.size() * sizeof(int));
        add(g.matrix);
        add(static_cast<int>(g.spread));
        add(g.focalPointRatio);
    }
    void add(const LineStyle& l) {
        for (double d : {l.thickness, l.alpha, l.miterLimit}) {
            add(d);
        }
        for (int i : {static_cast<int>(l.color), static_cast<int>(l.pixelHinting), static_cast<int>(l.scaled),
                      static_cast<int>(l.caps), static_cast<int>(l.joints)}) {
            add(i);
        }
        add(l.dashes.data(), l.dashes.size() * sizeof(double));
        add(l.dashOffset);
    }
    void add(const Fill& f) {
        add(static_cast<int>(f.kind));
        add(f.color);
        add(f.alpha);
        add(f.gradient);
        // The bitmap enters by address and version, not by its pixels, which keeps hashing cheap
        // but makes the value meaningful only within one run of the program.
        const BitmapData* bitmap = f.bitmap.get();
        add(bitmap);
        add(bitmap ? bitmap->version() : 0);
        add(f.matrix);
        add(f.repeat);
        add(f.smooth);
    }
};

}  // namespace

uint64_t GraphicsPainter::fingerprint(const Graphics& graphics) {
    Hasher h;
    for (const auto& command : graphics.commands()) {
        // The index tells apart commands whose fields are equal, such as a MoveTo and a LineTo to
        // the same point, and is all that EndFill and ClosePath contribute.
        h.add(command.index());
        std::visit(
            [&h](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, gfx::SetLineStyle>) {
                    h.add(c.style);
                } else if constexpr (std::is_same_v<T, gfx::SetLineGradient>) {
                    h.add(c.gradient);
                } else if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                    h.add(c.fill);
                } else if constexpr (std::is_same_v<T, gfx::SetLineDash>) {
                    h.add(c.dashes.data(), c.dashes.size() * sizeof(double));
                    h.add(c.offset);
                } else if constexpr (std::is_same_v<T, gfx::SetWinding>) {
                    h.add(static_cast<int>(c.winding));
                } else if constexpr (!std::is_same_v<T, gfx::EndFill> && !std::is_same_v<T, gfx::ClosePath>) {
                    // Takes the raw bytes of the command, so a new command type that owns a vector
                    // or has padding between its fields needs a branch above.
                    h.add(c);
                }
            },
            command);
    }
    return h.value;
}

// Gradient stops can be transformed one at a time in setGradientSource, but a bitmap's pixels go
// to Cairo as they are, so a single bitmap fill decides the answer.
bool GraphicsPainter::takesColorTransform(const Graphics& graphics) {
    for (const auto& command : graphics.commands()) {
        if (const auto* fill = std::get_if<gfx::BeginFill>(&command)) {
            if (fill->fill.kind == Fill::Kind::Bitmap) {
                return false;
            }
        }
    }
    return true;
}

// Takes the largest reach over the line styles set, not their sum, and looks at styles whether or
// not anything is drawn with them.
GraphicsPainter::Slack GraphicsPainter::strokeSlack(const Graphics& graphics) {
    Slack slack;
    for (const auto& command : graphics.commands()) {
        const auto* set = std::get_if<gfx::SetLineStyle>(&command);
        if (!set || set->style.isNone()) {
            continue;
        }
        const LineStyle& line = set->style;
        double t = clampThickness(line.thickness);
        if (t == 0 || !line.scaled) {
            // The transform does not scale these lines, so their full reach is counted in pixels.
            // A hairline with round joins and caps gives max(0, 1) * 0.5 = 0.5.
            slack.device = std::max(slack.device, std::max(t, 1.0) * reachFactor(line));
        } else {
            // Half the thickness is left out because only the excess beyond it counts here.
            // Thickness 10 with a miter limit of 3 gives 10 * (1.5 - 0.5) = 10; round joins and
            // caps give 0.
            slack.local = std::max(slack.local, t * (reachFactor(line) - 0.5));
        }
    }
    return slack;
}

void GraphicsPainter::paint(const Graphics& graphics) {
    for (const auto& command : graphics.commands()) {
        std::visit([this](const auto& c) { handle(c); }, command);
    }
    // Paints a fill left without an EndFill, and any strokes still gathered even when no fill is
    // open.
    closeFill();
}

void GraphicsPainter::handle(const gfx::SetLineStyle& c) {
    // Must come before _line changes, since flushStroke paints the gathered segments with the
    // style held in _line. The dash and gradient handlers depend on the same order.
    flushStroke();
    _line = c.style;
    // A line gradient lasts only until the next line style, so SetLineGradient has to follow the
    // SetLineStyle it belongs to.
    _lineGradient.reset();
}

void GraphicsPainter::handle(const gfx::SetLineDash& c) {
    flushStroke();
    _line.dashes = c.dashes;
    _line.dashOffset = c.offset;
}

void GraphicsPainter::handle(const gfx::SetLineGradient& c) {
    flushStroke();
    _lineGradient = c.gradient;
}

void GraphicsPainter::handle(const gfx::BeginFill& c) {
    // Ends the previous fill while _fill and _fillPath still describe it, and leaves _fillPath
    // empty for the new one.
    closeFill();
    _filling = true;
    _fill = c.fill;
    _fillWinding = _winding;
    _fillPath.push_back({Op::Kind::Move, _pen.x, _pen.y});
    _fillStart = _pen;
    _fillOpen = false;
}

void GraphicsPainter::handle(const gfx::MoveTo& c) {
    // A command with a non-finite coordinate is dropped whole, here and in the other drawing
    // handlers, so the pen stays put and the next segment starts from the last good point.
    if (!finite(c.x) || !finite(c.y)) {
        return;
    }
    _pen = {c.x, c.y};
    if (_filling) {
        _fillPath.push_back({Op::Kind::Move, c.x, c.y});
        _fillStart = _pen;
        _fillOpen = false;
    }
    if (lineActive()) {
        _strokePath.push_back({Op::Kind::Move, c.x, c.y});
        _strokeHasPen = true;
        _strokeStart = _pen;
    }
}

// Appends one line or curve to whichever lists are active. The operation holds no start point, so
// a list without a current point first gets a Move to the pen; `end` must be the operation's last
// point.
void GraphicsPainter::segment(const Op& op, Point end) {
    if (_filling) {
        // A list ending in Move already has its start. After a Close the next outline begins at
        // the pen, which need not be where Cairo's current point went: a closed ellipse leaves the
        // pen at the corner of its box.
        if (!_fillOpen && (_fillPath.empty() || _fillPath.back().kind == Op::Kind::Close)) {
            _fillPath.push_back({Op::Kind::Move, _pen.x, _pen.y});
            _fillStart = _pen;
        }
        _fillPath.push_back(op);
        _fillOpen = true;
    }
    if (lineActive()) {
        if (!_strokeHasPen) {
            _strokePath.push_back({Op::Kind::Move, _pen.x, _pen.y});
            _strokeHasPen = true;
            _strokeStart = _pen;
        }
        _strokePath.push_back(op);
    }
    _pen = end;
}

void GraphicsPainter::handle(const gfx::ClosePath&) {
    Point start = _pen;
    if (_filling && _fillOpen) {
        _fillPath.push_back({Op::Kind::Close});
        _fillOpen = false;
        start = _fillStart;
    }
    // _strokeHasPen implies that the list holds at least a Move, so back() is valid. A Move with
    // nothing after it has no outline to close.
    if (lineActive() && _strokeHasPen && _strokePath.back().kind != Op::Kind::Move) {
        // Cairo joins a closed outline at its first corner.
        _strokePath.push_back({Op::Kind::Close});
        // Makes the next segment start a new outline with its own Move.
        _strokeHasPen = false;
        start = _strokeStart;
    }
    _pen = start;
}

void GraphicsPainter::handle(const gfx::LineTo& c) {
    if (finite(c.x) && finite(c.y)) {
        segment({Op::Kind::Line, c.x, c.y}, {c.x, c.y});
    }
}

void GraphicsPainter::handle(const gfx::CurveTo& c) {
    if (!finite(c.cx) || !finite(c.cy) || !finite(c.x) || !finite(c.y)) {
        return;
    }
    // A quadratic curve as the cubic Cairo draws.
    Point p0 = _pen;
    // Each cubic control point lies two thirds of the way from an end point to the quadratic's
    // control point. From (0, 0) through (30, 60) to (60, 0) they are (20, 40) and (40, 40).
    Op op{Op::Kind::Curve,
          p0.x + 2.0 / 3 * (c.cx - p0.x),
          p0.y + 2.0 / 3 * (c.cy - p0.y),
          c.x + 2.0 / 3 * (c.cx - c.x),
          c.y + 2.0 / 3 * (c.cy - c.y),
          c.x,
          c.y};
    segment(op, {c.x, c.y});
}

void GraphicsPainter::handle(const gfx::CubicCurveTo& c) {
    if (!finite(c.c1x) || !finite(c.c1y) || !finite(c.c2x) || !finite(c.c2y) || !finite(c.x) ||
        !finite(c.y)) {
        return;
    }
    segment({Op::Kind::Curve, c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}, {c.x, c.y});
}

// `ops` must begin with Move and end with Close: the shape then stands apart from the outline
// before it, and the cleared flags make a following segment start afresh at `penAfter`.
void GraphicsPainter::closedShape(const std::vector<Op>& ops, Point penAfter) {
    if (_filling) {
        _fillPath.insert(_fillPath.end(), ops.begin(), ops.end());
        _fillOpen = false;
    }
    if (lineActive()) {
        _strokePath.insert(_strokePath.end(), ops.begin(), ops.end());
        _strokeHasPen = false;
    }
    _pen = penAfter;
}

void GraphicsPainter::handle(const gfx::DrawRect& c) {
    if (!finite(c.x) || !finite(c.y) || !finite(c.w) || !finite(c.h)) {
        return;
    }
    // Negative sizes are kept, which reverses the direction of the outline; under the non-zero
    // winding rule that affects how it combines with overlapping shapes.
    closedShape({{Op::Kind::Move, c.x, c.y},
                 {Op::Kind::Line, c.x + c.w, c.y},
                 {Op::Kind::Line, c.x + c.w, c.y + c.h},
                 {Op::Kind::Line, c.x, c.y + c.h},
                 {Op::Kind::Close}},
                {c.x, c.y});
}

void GraphicsPainter::handle(const gfx::DrawRoundRect& c) {
    if (!finite(c.x) || !finite(c.y) || !finite(c.w) || !finite(c.h) || !finite(c.ellipseW) ||
        !finite(c.ellipseH)) {
        return;
    }
    // Sorts the edges so that negative sizes work with the positive radii below: x = 10 with w =
    // -10 gives 0 to 10. The pen still ends at the given x and y.
    double x0 = std::min(c.x, c.x + c.w), x1 = std::max(c.x, c.x + c.w);
    double y0 = std::min(c.y, c.y + c.h), y1 = std::max(c.y, c.y + c.h);
    // The ellipse sizes are diameters, and a radius stops at half the side so that opposite
    // corners cannot overlap. An ellipseW of 20 asks for 10 but gets 6 on a rectangle 12 wide.
    double rx = std::min(std::abs(c.ellipseW) / 2, (x1 - x0) / 2);
    double ry = std::min(std::abs(c.ellipseH) / 2, (y1 - y0) / 2);
    double kx = rx * kKappa, ky = ry * kKappa;
    closedShape({{Op::Kind::Move, x0 + rx, y0},
                 {Op::Kind::Line, x1 - rx, y0},
                 {Op::Kind::Curve, x1 - rx + kx, y0, x1, y0 + ry - ky, x1, y0 + ry},
                 {Op::Kind::Line, x1, y1 - ry},
                 {Op::Kind::Curve, x1, y1 - ry + ky, x1 - rx + kx, y1, x1 - rx, y1},
                 {Op::Kind::Line, x0 + rx, y1},
                 {Op::Kind::Curve, x0 + rx - kx, y1, x0, y1 - ry + ky, x0, y1 - ry},
                 {Op::Kind::Line, x0, y0 + ry},
                 {Op::Kind::Curve, x0, y0 + ry - ky, x0 + rx - kx, y0, x0 + rx, y0},
                 {Op::Kind::Close}},
                {c.x, c.y});
}

void GraphicsPainter::handle(const gfx::DrawEllipse& c) {
    if (!finite(c.x) || !finite(c.y) || !finite(c.w) || !finite(c.h)) {
        return;
    }
    double rx = c.w / 2, ry = c.h / 2;
    double cx = c.x + rx, cy = c.y + ry;
    double kx = rx * kKappa, ky = ry * kKappa;
    // Four quarter curves starting from the right end of the horizontal axis.
    closedShape({{Op::Kind::Move, cx + rx, cy},
                 {Op::Kind::Curve, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry},
                 {Op::Kind::Curve, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy},
                 {Op::Kind::Curve, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry},
                 {Op::Kind::Curve, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy},
                 {Op::Kind::Close}},
                {c.x, c.y});
}

// Cairo transforms points as they are added, so the path is fixed in device space under the matrix
// in force here. flushStroke relies on this when it resets the matrix afterwards.
void GraphicsPainter::buildPath(const std::vector<Op>& ops) const {
    cairo_new_path(_cr);
    for (const Op& op : ops) {
        switch (op.kind) {
            case Op::Kind::Move:
                cairo_move_to(_cr, op.x1, op.y1);
                break;
            case Op::Kind::Line:
                cairo_line_to(_cr, op.x1, op.y1);
                break;
            case Op::Kind::Curve:
                cairo_curve_to(_cr, op.x1, op.y1, op.x2, op.y2, op.x3, op.y3);
                break;
            case Op::Kind::Close:
                cairo_close_path(_cr);
                break;
        }
    }
}

bool GraphicsPainter::setGradientSource(const Gradient& g) const {
    // Unequal arrays are cut to the shortest, so the loop below stays within all three. With no
    // complete stop, or an undrawable matrix, the caller skips painting.
    size_t stops = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
    if (stops == 0 || !drawableMatrix(g.matrix)) {
        return false;
    }
    // Mask mode replaces the gradient by one opaque colour, stop alphas included. The check above
    // comes first, so a gradient that cannot be drawn adds nothing to a mask either.
    if (_ctx.maskMode()) {
        _ctx.setSourceColor(0, 1);
        return true;
    }
    cairo_pattern_t* pattern;
    if (g.type == GradientType::Radial) {
        // The gradient runs from a point on the horizontal axis to a circle round the origin. A
        // ratio of 0.5 puts the point at 409.6; the clamp keeps it within the circle or on its
        // edge.
        double focal = std::clamp(g.focalPointRatio, -1.0, 1.0) * kGradientHalfBox;
        pattern = cairo_pattern_create_radial(focal, 0, 0, 0, 0, kGradientHalfBox);
    } else {
        pattern = cairo_pattern_create_linear(-kGradientHalfBox, 0, kGradientHalfBox, 0);
    }
    for (size_t i = 0; i < stops; ++i) {
        uint32_t c = _ctx.transformColor(g.colors[i] & 0xFFFFFF, std::clamp(g.alphas[i], 0.0, 1.0));
        // Ratios run from 0 to 255 and Cairo's offsets from 0 to 1, so 51 becomes 0.2.
        double offset = std::clamp(g.ratios[i], 0, 255) / 255.0;
        cairo_pattern_add_color_stop_rgba(pattern, offset, ((c >> 16) & 0xFF) / 255.0,
                                          ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, (c >> 24) / 255.0);
    }
    // A Cairo pattern matrix maps user space to pattern space, the opposite direction to the
    // gradient's matrix, hence the inverse. Bitmap fills need the same.
    cairo_matrix_t m = toCairoMatrix(g.matrix.inverted());
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, extendOf(g.spread));
    cairo_set_source(_cr, pattern);
    // cairo_set_source holds its own reference, so the local one is released here.
    cairo_pattern_destroy(pattern);
    return true;
}

bool GraphicsPainter::setFillSource(const Fill& fill) const {
    switch (fill.kind) {
        case Fill::Kind::Solid:
            _ctx.setSourceColor(fill.color, fill.alpha);
            return true;
        case Fill::Kind::Gradient:
            return setGradientSource(fill.gradient);
        case Fill::Kind::Bitmap:
            break;
    }
    if (!fill.bitmap || !fill.bitmap->surface() || !drawableMatrix(fill.matrix)) {
        return false;
    }
    if (_ctx.maskMode()) {
        _ctx.setSourceColor(0, 1);
        return true;
    }
    cairo_surface_t* view = privateView(fill.bitmap->surface());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(view);
    // The pattern keeps the view alive from here on.
    cairo_surface_destroy(view);
    cairo_matrix_t m = toCairoMatrix(fill.matrix.inverted());
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, fill.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, _ctx.bitmapFilter(fill.smooth));
    cairo_set_source(_cr, pattern);
    cairo_pattern_destroy(pattern);
    return true;
}

void GraphicsPainter::closeFill() {
    if (_filling) {
        // Skipped when the pen is already back at the start, which would add an edge of no length.
        if (_fillOpen && !(_pen == _fillStart) && lineActive()) {
            // Closing a fill also draws the closing edge with the current line.
            if (!_strokeHasPen) {
                // Reached when a line style replaced no line after the outline's last segment, so
                // the stroke list has no current point yet.
                _strokePath.push_back({Op::Kind::Move, _pen.x, _pen.y});
                _strokeStart = _pen;
            }
            _strokePath.push_back({Op::Kind::Line, _fillStart.x, _fillStart.y});
            _strokeHasPen = true;
            _pen = _fillStart;
        }
        // A source that cannot be set skips only the painting; the fill's state is still reset
        // below.
        if (setFillSource(_fill)) {
            buildPath(_fillPath);
            cairo_set_fill_rule(
                _cr, _fillWinding == Winding::NonZero ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            // The fill goes down before flushStroke so that the waiting strokes lie over it.
            finish(false, _fill.kind == Fill::Kind::Solid);
        }
        _fillPath.clear();
        _filling = false;
        _fillOpen = false;
    }
    flushStroke();
}

void GraphicsPainter::finish(bool stroke, bool solid) {
    CoverageCache* cache = _ctx.coverageCache();
    // The cache works with one plain colour, so gradients, bitmaps and mask drawing bypass it.
    // When draw returns true the path is painted and cleared; otherwise it is intact for the Cairo
    // calls below.
    if (cache && solid && !_ctx.maskMode() && cache->draw(_cr, stroke)) {
        return;
    }
    if (stroke) {
        cairo_stroke(_cr);
    } else {
        cairo_fill(_cr);
    }
}

void GraphicsPainter::flushStroke() {
    // A list of bare Moves is common, since each flush with an active line leaves one behind, and
    // has nothing to paint.
    bool drawable = std::any_of(_strokePath.begin(), _strokePath.end(),
                                [](const Op& op) { return op.kind != Op::Kind::Move; });
    if (drawable && lineActive()) {
        bool sourceSet = true;
        if (_lineGradient) {
            sourceSet = setGradientSource(*_lineGradient);
        } else {
            _ctx.setSourceColor(_line.color, _line.alpha);
        }
        if (sourceSet) {
            buildPath(_strokePath);
            cairo_set_line_cap(_cr, capOf(_line.caps));
            cairo_set_line_join(_cr, joinOf(_line.joints));
            cairo_set_miter_limit(_cr, std::max(_line.miterLimit, 1.0));
            // An empty dash list turns dashing off, which also clears dashes left in the context
            // by an earlier stroke.
            cairo_set_dash(_cr, _line.dashes.data(), static_cast<int>(_line.dashes.size()), _line.dashOffset);
            double thickness = clampThickness(_line.thickness);
            if (thickness == 0 || !_line.scaled) {
                cairo_save(_cr);
                // The path and source are already fixed under the old matrix, so the reset changes
                // only the pen: width and dash lengths now count in device pixels. It must follow
                // buildPath, or the outline itself would lose its transform.
                cairo_identity_matrix(_cr);
                cairo_set_line_width(_cr, thickness == 0 ? 1.0 : thickness);
                finish(true, !_lineGradient);
                cairo_restore(_cr);
            } else {
                cairo_set_line_width(_cr, thickness);
                finish(true, !_lineGradient);
            }
        }
    }
    _strokePath.clear();
    _strokeHasPen = false;
    if (lineActive()) {
        // Later segments go on from the pen.
        _strokePath.push_back({Op::Kind::Move, _pen.x, _pen.y});
        _strokeHasPen = true;
        _strokeStart = _pen;
    }
}

}  // namespace platform
