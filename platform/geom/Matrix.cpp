#include "platform/geom/Matrix.h"

#include <cmath>

namespace platform {

Matrix Matrix::rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Rectangle Matrix::apply(const Rectangle& r) const {
    BoundsBuilder bounds;
    bounds.add(apply(r.left(), r.top()).x, apply(r.left(), r.top()).y);
    Point p = apply(r.right(), r.top());
    bounds.add(p.x, p.y);
    p = apply(r.left(), r.bottom());
    bounds.add(p.x, p.y);
    p = apply(r.right(), r.bottom());
    bounds.add(p.x, p.y);
    return bounds.rect();
}

bool Matrix::invertible() const {
    double det = determinant();
    return std::isfinite(det) && std::abs(det) > 1e-12;
}

Matrix Matrix::inverted() const {
    if (!invertible()) {
        return {};
    }
    double det = determinant();
    Matrix m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

}  // namespace platform
