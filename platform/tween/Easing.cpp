#include "platform/tween/Easing.h"

#include <cmath>

namespace platform::Easing {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

double linear(double t) {
    return t;
}
double quadIn(double t) {
    return t * t;
}
double quadOut(double t) {
    return t * (2 - t);
}
double quadInOut(double t) {
    return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
}
double cubicIn(double t) {
    return t * t * t;
}
double cubicOut(double t) {
    double u = t - 1;
    return u * u * u + 1;
}
double cubicInOut(double t) {
    if (t < 0.5) {
        return 4 * t * t * t;
    }
    double u = 2 * t - 2;
    return 0.5 * u * u * u + 1;
}
double quartIn(double t) {
    return t * t * t * t;
}
double quartOut(double t) {
    double u = t - 1;
    return 1 - u * u * u * u;
}
double quartInOut(double t) {
    if (t < 0.5) {
        return 8 * t * t * t * t;
    }
    double u = t - 1;
    return 1 - 8 * u * u * u * u;
}
double sineIn(double t) {
    return 1 - std::cos(t * kPi / 2);
}
double sineOut(double t) {
    return std::sin(t * kPi / 2);
}
double sineInOut(double t) {
    return -0.5 * (std::cos(kPi * t) - 1);
}
double expoOut(double t) {
    return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
}
double circOut(double t) {
    double u = t - 1;
    return std::sqrt(1 - u * u);
}
double backOut(double t) {
    constexpr double s = 1.70158;
    double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}

}  // namespace platform::Easing
