#pragma once

namespace kavra::anim {

// An easing curve given, as in CSS, by the two inner control points of a cubic Bézier from
// (0, 0) to (1, 1): the value y at progress x. The y of the control points may leave 0..1, so
// a curve may overshoot (ease-out-back).
struct CubicBezier {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    // The value at progress t, clamped to 0..1 (the value itself is not clamped).
    double operator()(double t) const;
};

inline constexpr CubicBezier kEaseOutCubic{0.215, 0.61, 0.355, 1.0};
inline constexpr CubicBezier kEaseInCubic{0.55, 0.055, 0.675, 0.19};
inline constexpr CubicBezier kEaseOutBack{0.175, 0.885, 0.32, 1.275};
inline constexpr CubicBezier kEaseOutQuartBezier{0.25, 1.0, 0.5, 1.0};

}  // namespace kavra::anim
