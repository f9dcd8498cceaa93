#include "sio/backoff.h"

#include <algorithm>
#include <cmath>

namespace sio {

int backoffDelayMs(int attempt, int baseMs, int maxMs, double randomizationFactor, double random) {
    const double base = std::max(0, baseMs);
    const double cap = std::max(0, maxMs);
    // 2^40 times any int base is far above any int cap and still exact in a double.
    const int exponent = std::clamp(attempt, 0, 40);
    double ms = base * std::ldexp(1.0, exponent);
    const double factor =
        std::isfinite(randomizationFactor) ? std::clamp(randomizationFactor, 0.0, 1.0) : 0.0;
    const double r = std::isfinite(random) ? std::clamp(random, 0.0, 1.0) : 0.0;
    if (factor > 0) {
        const double deviation = std::floor(r * factor * ms);
        ms =
            (static_cast<long long>(std::floor(r * 10)) % 2 == 0) ? ms - deviation : ms + deviation;
    }
    return static_cast<int>(std::clamp(ms, 0.0, cap));
}

}  // namespace sio
