#pragma once

#include <algorithm>

#include "platform/geom/Point.h"

namespace platform {

// An axis-aligned rectangle. An empty rectangle (zero width or height) adds nothing to a union.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rectangle&) const = default;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool contains(const Point& p) const { return contains(p.x, p.y); }

    Rectangle united(const Rectangle& o) const {
        if (o.isEmpty()) {
            return *this;
        }
        if (isEmpty()) {
            return o;
        }
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }

    Rectangle intersected(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) {
            return {};
        }
        return {l, t, r - l, b - t};
    }

    bool intersects(const Rectangle& o) const { return !intersected(o).isEmpty(); }
};

// Grows a bounds box point by point; stays empty until the first point.
class BoundsBuilder {
  public:
    void add(double px, double py) {
        if (!_any) {
            _l = _r = px;
            _t = _b = py;
            _any = true;
            return;
        }
        _l = std::min(_l, px);
        _r = std::max(_r, px);
        _t = std::min(_t, py);
        _b = std::max(_b, py);
    }
    void add(const Rectangle& r) {
        if (r.width < 0 || r.height < 0) {
            return;
        }
        add(r.x, r.y);
        add(r.right(), r.bottom());
    }
    bool any() const { return _any; }
    Rectangle rect() const { return _any ? Rectangle{_l, _t, _r - _l, _b - _t} : Rectangle{}; }

  private:
    bool _any = false;
    double _l = 0, _t = 0, _r = 0, _b = 0;
};

}  // namespace platform
