#include "platform/clip/PathParser.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/clip/NumberScanner.h"

namespace platform::clip {

namespace {

bool isCommandLetter(char c) {
    switch (c) {
        case 'M':
        case 'm':
        case 'L':
        case 'l':
        case 'H':
        case 'h':
        case 'V':
        case 'v':
        case 'C':
        case 'c':
        case 'S':
        case 's':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'A':
        case 'a':
        case 'Z':
        case 'z':
            return true;
        default:
            return false;
    }
}

int argumentCount(char upper) {
    switch (upper) {
        case 'M':
        case 'L':
        case 'T':
            return 2;
        case 'H':
        case 'V':
            return 1;
        case 'C':
            return 6;
        case 'S':
        case 'Q':
            return 4;
        case 'A':
            return 7;
        default:
            return 0;
    }
}

PathCommand command(PathVerb verb, std::initializer_list<double> points) {
    PathCommand c{verb};
    size_t i = 0;
    for (double p : points) {
        c.p[i++] = p;
    }
    return c;
}

// Walks the path data; holds the pen, the sub-path start and the last control point, which the
// smooth commands reflect.
class PathReader {
  public:
    PathReader(std::string_view data, size_t maxCommands) : _scan(data), _max(maxCommands) {}

    Result<std::vector<PathCommand>> run() {
        _scan.skipSeparators(false);
        if (_scan.atEnd()) {
            return std::move(_out);
        }
        char first = _scan.peek();
        if (first != 'M' && first != 'm') {
            return fail("a path must begin with a move");
        }
        char current = 0;
        while (!_scan.atEnd()) {
            char c = _scan.peek();
            if (isCommandLetter(c)) {
                current = c;
                _scan.advance();
                if (current == 'Z' || current == 'z') {
                    if (!close()) {
                        return fail("too many path commands");
                    }
                    continue;
                }
            } else if (current == 0 || current == 'Z' || current == 'z') {
                return fail("a number where a command letter was expected");
            }
            double args[7];
            if (!readArguments(current, args)) {
                return fail(std::string("bad arguments for '") + current + "'");
            }
            if (!apply(current, args)) {
                return fail("too many path commands");
            }
            // Extra coordinate pairs after a move are line segments.
            if (current == 'M') {
                current = 'L';
            } else if (current == 'm') {
                current = 'l';
            }
        }
        return std::move(_out);
    }

  private:
    Error fail(const std::string& why) const {
        return Error{"malformed", "path data at " + std::to_string(_scan.position()) + ": " + why};
    }

    bool readArguments(char cmd, double* args) {
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        int count = argumentCount(upper);
        for (int i = 0; i < count; ++i) {
            _scan.skipSeparators(i > 0);
            bool ok;
            if (upper == 'A' && (i == 3 || i == 4)) {
                bool flag = false;
                ok = _scan.readFlag(flag);
                args[i] = flag ? 1 : 0;
            } else {
                ok = _scan.readNumber(args[i]);
            }
            if (!ok) {
                return false;
            }
        }
        _scan.skipSeparators(true);
        return true;
    }

    bool push(const PathCommand& c) {
        if (_out.size() >= _max) {
            return false;
        }
        _out.push_back(c);
        return true;
    }

    bool close() {
        _lastControl = false;
        if (_out.empty() || _out.back().verb == PathVerb::Close) {
            _x = _startX;
            _y = _startY;
            return true;
        }
        _x = _startX;
        _y = _startY;
        return push(command(PathVerb::Close, {}));
    }

    bool apply(char cmd, const double* a) {
        bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
        double ox = rel ? _x : 0, oy = rel ? _y : 0;
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        // A drawing command right after a close starts from the closed sub-path's start.
        if (upper != 'M' && !_out.empty() && _out.back().verb == PathVerb::Close) {
            if (!push(command(PathVerb::MoveTo, {_x, _y}))) {
                return false;
            }
        }
        switch (upper) {
            case 'M':
                _x = ox + a[0];
                _y = oy + a[1];
                _startX = _x;
                _startY = _y;
                _lastControl = false;
                return push(command(PathVerb::MoveTo, {_x, _y}));
            case 'L':
                return lineTo(ox + a[0], oy + a[1]);
            case 'H':
                return lineTo(ox + a[0], _y);
            case 'V':
                return lineTo(_x, oy + a[0]);
            case 'C':
                return cubicTo(ox + a[0], oy + a[1], ox + a[2], oy + a[3], ox + a[4], oy + a[5]);
            case 'S': {
                double c1x = _x, c1y = _y;
                if (_lastControl && _lastWasCubic) {
                    c1x = 2 * _x - _cx;
                    c1y = 2 * _y - _cy;
                }
                return cubicTo(c1x, c1y, ox + a[0], oy + a[1], ox + a[2], oy + a[3]);
            }
            case 'Q':
                return quadTo(ox + a[0], oy + a[1], ox + a[2], oy + a[3]);
            case 'T': {
                double qx = _x, qy = _y;
                if (_lastControl && !_lastWasCubic) {
                    qx = 2 * _x - _cx;
                    qy = 2 * _y - _cy;
                }
                return quadTo(qx, qy, ox + a[0], oy + a[1]);
            }
            case 'A': {
                double x = ox + a[5], y = oy + a[6];
                size_t before = _out.size();
                PathParser::appendArc(_out, _x, _y, a[0], a[1], a[2], a[3] != 0, a[4] != 0, x, y);
                if (_out.size() > _max) {
                    _out.resize(before);
                    return false;
                }
                _x = x;
                _y = y;
                _lastControl = false;
                return true;
            }
            default:
                return false;
        }
    }

    bool lineTo(double x, double y) {
        _x = x;
        _y = y;
        _lastControl = false;
        return push(command(PathVerb::LineTo, {x, y}));
    }

    bool cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
        _cx = c2x;
        _cy = c2y;
        _lastControl = true;
        _lastWasCubic = true;
        _x = x;
        _y = y;
        return push(command(PathVerb::CubicTo, {c1x, c1y, c2x, c2y, x, y}));
    }

    bool quadTo(double qx, double qy, double x, double y) {
        _cx = qx;
        _cy = qy;
        _lastControl = true;
        _lastWasCubic = false;
        _x = x;
        _y = y;
        return push(command(PathVerb::QuadTo, {qx, qy, x, y}));
    }

    NumberScanner _scan;
    size_t _max;
    std::vector<PathCommand> _out;
    double _x = 0, _y = 0, _startX = 0, _startY = 0, _cx = 0, _cy = 0;
    bool _lastControl = false, _lastWasCubic = false;
};

}  // namespace

Result<std::vector<PathCommand>> PathParser::parse(std::string_view data, size_t maxCommands) {
    return PathReader(data, maxCommands).run();
}

void PathParser::appendArc(std::vector<PathCommand>& out, double x0, double y0, double rx, double ry,
                           double rotationDeg, bool largeArc, bool sweep, double x, double y) {
    // The conversion from endpoints to centre follows the SVG implementation notes (F.6).
    if (x0 == x && y0 == y) {
        return;
    }
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        out.push_back(command(PathVerb::LineTo, {x, y}));
        return;
    }
    double phi = rotationDeg * std::numbers::pi / 180.0;
    double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
    double x1p = cosPhi * dx + sinPhi * dy;
    double y1p = -sinPhi * dx + cosPhi * dy;
    double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    if (largeArc == sweep) {
        coef = -coef;
    }
    double cxp = coef * rx * y1p / ry;
    double cyp = -coef * ry * x1p / rx;
    double cx = cosPhi * cxp - sinPhi * cyp + (x0 + x) / 2;
    double cy = sinPhi * cxp + cosPhi * cyp + (y0 + y) / 2;

    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double theta1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    double delta = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    if (!sweep && delta > 0) {
        delta -= 2 * std::numbers::pi;
    } else if (sweep && delta < 0) {
        delta += 2 * std::numbers::pi;
    }

    if (!std::isfinite(delta) || !std::isfinite(theta1) || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(rx) || !std::isfinite(ry)) {
        // Coordinates too large for the arithmetic: the arc degrades to its chord.
        out.push_back(command(PathVerb::LineTo, {x, y}));
        return;
    }
    // One cubic per quarter turn at most keeps the error far below a pixel.
    int segments = static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9));
    segments = std::clamp(segments, 1, 4);
    double step = delta / segments;
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = theta1;
    auto pointAt = [&](double ex, double ey, double& px, double& py) {
        px = cosPhi * rx * ex - sinPhi * ry * ey + cx;
        py = sinPhi * rx * ex + cosPhi * ry * ey + cy;
    };
    for (int i = 0; i < segments; ++i) {
        double c0 = std::cos(t), s0 = std::sin(t);
        double c1 = std::cos(t + step), s1 = std::sin(t + step);
        double p1x, p1y, p2x, p2y, p3x, p3y;
        pointAt(c0 - k * s0, s0 + k * c0, p1x, p1y);
        pointAt(c1 + k * s1, s1 - k * c1, p2x, p2y);
        if (i == segments - 1) {
            p3x = x;
            p3y = y;
        } else {
            pointAt(c1, s1, p3x, p3y);
        }
        out.push_back(command(PathVerb::CubicTo, {p1x, p1y, p2x, p2y, p3x, p3y}));
        t += step;
    }
}

}  // namespace platform::clip
