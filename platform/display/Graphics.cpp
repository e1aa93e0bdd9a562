#include "platform/display/Graphics.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kCurveSteps = 16;
constexpr int kEllipseSteps = 48;
constexpr double kPi = 3.14159265358979323846;

using Ring = std::vector<Point>;

void addEllipseRing(std::vector<Ring>& rings, double cx, double cy, double rx, double ry) {
    Ring ring;
    ring.reserve(kEllipseSteps);
    for (int i = 0; i < kEllipseSteps; ++i) {
        double t = 2 * kPi * i / kEllipseSteps;
        ring.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    rings.push_back(std::move(ring));
}

void addRoundRectRing(std::vector<Ring>& rings, const gfx::DrawRoundRect& r) {
    double rx = std::min(std::abs(r.ellipseW) / 2, std::abs(r.w) / 2);
    double ry = std::min(std::abs(r.ellipseH) / 2, std::abs(r.h) / 2);
    Ring ring;
    auto corner = [&](double cx, double cy, double from) {
        for (int i = 0; i <= kCurveSteps / 2; ++i) {
            double t = from + (kPi / 2) * i / (kCurveSteps / 2);
            ring.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
        }
    };
    corner(r.x + r.w - rx, r.y + ry, -kPi / 2);
    corner(r.x + r.w - rx, r.y + r.h - ry, 0);
    corner(r.x + rx, r.y + r.h - ry, kPi / 2);
    corner(r.x + rx, r.y + ry, kPi);
    rings.push_back(std::move(ring));
}

// Walks the commands and splits them into fill runs and stroke runs.
class Flattener {
  public:
    std::vector<Graphics::Polygon> result;

    void run(const std::vector<GraphicsCommand>& commands) {
        for (const auto& command : commands) {
            std::visit([this](const auto& c) { handle(c); }, command);
        }
        closeFill();
        closeStroke();
    }

  private:
    bool _filling = false;
    std::vector<Ring> _fillRings;
    Winding _winding = Winding::EvenOdd;
    Winding _fillWinding = Winding::EvenOdd;
    double _halfWidth = -1;
    Ring _stroke;
    Point _pen;
    // Where the current outline began.
    Point _start;

    void closeFill() {
        if (_filling && !_fillRings.empty()) {
            Graphics::Polygon p;
            p.rings = std::move(_fillRings);
            p.filled = true;
            p.winding = _fillWinding;
            result.push_back(std::move(p));
        }
        _fillRings.clear();
        _filling = false;
    }
    void closeStroke() {
        if (_halfWidth >= 0 && _stroke.size() > 1) {
            Graphics::Polygon p;
            p.rings.push_back(std::move(_stroke));
            p.strokeHalfWidth = std::max(_halfWidth, 0.5);
            result.push_back(std::move(p));
        }
        _stroke.clear();
    }
    void segmentTo(Point p) {
        if (_filling) {
            if (_fillRings.empty()) {
                _fillRings.push_back({_pen});
            }
            _fillRings.back().push_back(p);
        }
        if (_halfWidth >= 0) {
            if (_stroke.empty()) {
                _stroke.push_back(_pen);
            }
            _stroke.push_back(p);
        }
        _pen = p;
    }
    void closedShape(std::vector<Ring> rings) {
        for (auto& ring : rings) {
            if (_halfWidth >= 0 && !ring.empty()) {
                closeStroke();
                _stroke = ring;
                _stroke.push_back(ring.front());
                closeStroke();
            }
            if (_filling) {
                _fillRings.push_back(std::move(ring));
            }
        }
    }

    void handle(const gfx::SetLineStyle& c) {
        closeStroke();
        _halfWidth = c.style.isNone() ? -1 : c.style.thickness / 2;
    }
    void handle(const gfx::SetLineGradient&) {}
    void handle(const gfx::BeginFill&) {
        closeFill();
        _filling = true;
        _fillWinding = _winding;
        _start = _pen;
    }
    void handle(const gfx::SetLineDash&) {}
    void handle(const gfx::SetWinding& c) {
        _winding = c.winding;
        _fillWinding = c.winding;
    }
    void handle(const gfx::ClosePath&) { segmentTo(_start); }
    void handle(const gfx::EndFill&) { closeFill(); }
    void handle(const gfx::MoveTo& c) {
        closeStroke();
        _pen = {c.x, c.y};
        _start = _pen;
        if (_filling) {
            _fillRings.push_back({_pen});
        }
    }
    void handle(const gfx::LineTo& c) { segmentTo({c.x, c.y}); }
    void handle(const gfx::CurveTo& c) {
        Point p0 = _pen;
        for (int i = 1; i <= kCurveSteps; ++i) {
            double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
            segmentTo({u * u * p0.x + 2 * u * t * c.cx + t * t * c.x,
                       u * u * p0.y + 2 * u * t * c.cy + t * t * c.y});
        }
    }
    void handle(const gfx::CubicCurveTo& c) {
        Point p0 = _pen;
        for (int i = 1; i <= kCurveSteps; ++i) {
            double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
            double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            segmentTo({w0 * p0.x + w1 * c.c1x + w2 * c.c2x + w3 * c.x,
                       w0 * p0.y + w1 * c.c1y + w2 * c.c2y + w3 * c.y});
        }
    }
    void handle(const gfx::DrawRect& c) {
        closedShape({{{c.x, c.y}, {c.x + c.w, c.y}, {c.x + c.w, c.y + c.h}, {c.x, c.y + c.h}}});
        _pen = {c.x, c.y};
    }
    void handle(const gfx::DrawRoundRect& c) {
        std::vector<Ring> rings;
        addRoundRectRing(rings, c);
        closedShape(std::move(rings));
        _pen = {c.x, c.y};
    }
    void handle(const gfx::DrawEllipse& c) {
        std::vector<Ring> rings;
        addEllipseRing(rings, c.x + c.w / 2, c.y + c.h / 2, c.w / 2, c.h / 2);
        closedShape(std::move(rings));
        _pen = {c.x, c.y};
    }
};

// The winding number of the rings around a point: each edge crossing the ray to the right of
// it counts +1 upwards and -1 downwards; even-odd looks at its parity.
bool inside(const std::vector<Ring>& rings, Winding rule, double x, double y) {
    int winding = 0;
    for (const auto& ring : rings) {
        size_t n = ring.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = ring[i];
            const Point& b = ring[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                winding += a.y > y ? 1 : -1;
            }
        }
    }
    return rule == Winding::NonZero ? winding != 0 : winding % 2 != 0;
}

double distanceToSegment(const Point& p, const Point& a, const Point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

void Graphics::add(GraphicsCommand command) {
    _commands.push_back(std::move(command));
    _cacheValid = false;
    if (_changed) {
        _changed();
    }
}

void Graphics::clear() {
    _commands.clear();
    _cacheValid = false;
    if (_changed) {
        _changed();
    }
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting, bool scaled,
                         CapsStyle caps, JointStyle joints, double miterLimit) {
    add(gfx::SetLineStyle{LineStyle{thickness, color & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0), pixelHinting,
                                    scaled, caps, joints, miterLimit}});
}

void Graphics::lineGradientStyle(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                                 std::vector<int> ratios, Matrix matrix, SpreadMethod spread) {
    add(gfx::SetLineGradient{
        Gradient{type, std::move(colors), std::move(alphas), std::move(ratios), matrix, spread, 0}});
}

void Graphics::beginFill(uint32_t color, double alpha) {
    Fill fill;
    fill.color = color & 0xFFFFFF;
    fill.alpha = std::clamp(alpha, 0.0, 1.0);
    add(gfx::BeginFill{std::move(fill)});
}

void Graphics::beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                                 std::vector<int> ratios, Matrix matrix, SpreadMethod spread,
                                 double focalPointRatio) {
    Fill fill;
    fill.kind = Fill::Kind::Gradient;
    fill.gradient = Gradient{type,
                             std::move(colors),
                             std::move(alphas),
                             std::move(ratios),
                             matrix,
                             spread,
                             std::clamp(focalPointRatio, -1.0, 1.0)};
    add(gfx::BeginFill{std::move(fill)});
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, Matrix matrix, bool repeat, bool smooth) {
    Fill fill;
    fill.kind = Fill::Kind::Bitmap;
    fill.bitmap = std::move(bitmap);
    fill.matrix = matrix;
    fill.repeat = repeat;
    fill.smooth = smooth;
    add(gfx::BeginFill{std::move(fill)});
}

void Graphics::endFill() {
    add(gfx::EndFill{});
}
void Graphics::lineDash(std::vector<double> dashes, double offset) {
    double total = 0;
    for (double d : dashes) {
        if (!(d >= 0) || !std::isfinite(d)) {
            dashes.clear();
            break;
        }
        total += d;
    }
    if (!(total > 0) || !std::isfinite(total) || !std::isfinite(offset)) {
        dashes.clear();
    }
    if (dashes.size() % 2 == 1) {
        dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    }
    if (dashes.empty()) {
        offset = 0;
    }
    add(gfx::SetLineDash{std::move(dashes), offset});
}
void Graphics::setWinding(Winding winding) {
    add(gfx::SetWinding{winding});
}
void Graphics::moveTo(double x, double y) {
    add(gfx::MoveTo{x, y});
}
void Graphics::lineTo(double x, double y) {
    add(gfx::LineTo{x, y});
}
void Graphics::curveTo(double cx, double cy, double x, double y) {
    add(gfx::CurveTo{cx, cy, x, y});
}
void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    add(gfx::CubicCurveTo{c1x, c1y, c2x, c2y, x, y});
}
void Graphics::closePath() {
    add(gfx::ClosePath{});
}
void Graphics::drawRect(double x, double y, double w, double h) {
    add(gfx::DrawRect{x, y, w, h});
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    add(gfx::DrawRoundRect{x, y, w, h, ew, std::isnan(eh) ? ew : eh});
}
void Graphics::drawCircle(double x, double y, double r) {
    add(gfx::DrawEllipse{x - r, y - r, 2 * r, 2 * r});
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
    add(gfx::DrawEllipse{x, y, w, h});
}

std::vector<Graphics::Polygon> Graphics::flatten() const {
    Flattener f;
    f.run(_commands);
    return std::move(f.result);
}

Rectangle Graphics::bounds() const {
    if (!_cacheValid) {
        _flatCache = flatten();
        BoundsBuilder b;
        for (const auto& poly : _flatCache) {
            double grow = poly.filled ? 0 : poly.strokeHalfWidth;
            for (const auto& ring : poly.rings) {
                for (const auto& p : ring) {
                    b.add(p.x - grow, p.y - grow);
                    b.add(p.x + grow, p.y + grow);
                }
            }
        }
        _boundsCache = b.rect();
        _cacheValid = true;
    }
    return _boundsCache;
}

bool Graphics::hitTest(double x, double y) const {
    Rectangle box = bounds();
    if (x < box.left() || x > box.right() || y < box.top() || y > box.bottom()) {
        return false;
    }
    Point p{x, y};
    for (const auto& poly : _flatCache) {
        if (poly.filled) {
            if (inside(poly.rings, poly.winding, x, y)) {
                return true;
            }
            continue;
        }
        const auto& ring = poly.rings.front();
        for (size_t i = 1; i < ring.size(); ++i) {
            if (distanceToSegment(p, ring[i - 1], ring[i]) <= poly.strokeHalfWidth) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace platform
