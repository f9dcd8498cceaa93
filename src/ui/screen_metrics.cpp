/*
 * Holds the single metrics object, built with zero sizes on first use.
 */
#include "ui/screen_metrics.h"

namespace kavra {

ScreenMetrics& screenMetrics() {
    static ScreenMetrics metrics;
    return metrics;
}

}  // namespace kavra
