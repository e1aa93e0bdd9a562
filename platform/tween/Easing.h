#pragma once

namespace platform {

// Easing curves: progress 0..1 in, eased progress out (the standard Penner families).
using EasingFunction = double (*)(double);

namespace Easing {
double linear(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);
double quartIn(double t);
double quartOut(double t);
double quartInOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double expoOut(double t);
double circOut(double t);
double backOut(double t);
}  // namespace Easing

}  // namespace platform
