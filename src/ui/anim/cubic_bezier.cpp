#include "ui/anim/cubic_bezier.h"

#include <algorithm>
#include <cmath>

namespace kavra::anim {

namespace {
double bezier(double a, double b, double s) {
    // One coordinate of the curve from 0 through a and b to 1, at parameter s.
    const double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}
double slope(double a, double b, double s) {
    const double u = 1 - s;
    return 3 * u * u * a + 6 * u * s * (b - a) + 3 * s * s * (1 - b);
}
}  // namespace

double CubicBezier::operator()(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0.0 || t == 1.0) return t;
    // Find the parameter whose x is t: Newton from t, falling back to bisection (x(s) rises
    // monotonically for control x within 0..1).
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double err = bezier(x1, x2, s) - t;
        if (std::abs(err) < 1e-9) return bezier(y1, y2, s);
        const double d = slope(x1, x2, s);
        if (std::abs(d) < 1e-9) break;
        s -= err / d;
        if (s < 0 || s > 1) break;
    }
    double lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (bezier(x1, x2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return bezier(y1, y2, s);
}

}  // namespace kavra::anim
