/*
 * Holds one process-wide factor and multiplies durations by it.
 */
#include "ui/anim/animation_scale.h"

#include <algorithm>
#include <cmath>

namespace kavra::anim {

namespace {
double& value() {
    static double s = 1.0;
    return s;
}
}  // namespace

void setScale(double s) {
    // NaN and infinities become 1; negative values become 0.
    value() = std::isfinite(s) ? std::max(0.0, s) : 1.0;
}

double scale() {
    return value();
}

int scaledMs(int ms) {
    return static_cast<int>(std::lround(ms * value()));
}

}  // namespace kavra::anim
