#pragma once

#include <QSizeF>

namespace kavra {

// The window size that every screen sizes itself by, written by the root view on each build.
struct ScreenMetrics {
    static constexpr double kWideThreshold = 950.0;

    double height = 0.0;
    double width = 0.0;
    bool wide = false;  // strictly wider than 950 logical pixels

    // Fractions of the screen width and height, the unit of every layout.
    double w(double fraction) const { return width * fraction; }
    double h(double fraction) const { return height * fraction; }
    int wi(double fraction) const { return static_cast<int>(width * fraction + 0.5); }
    int hi(double fraction) const { return static_cast<int>(height * fraction + 0.5); }

    void update(QSizeF logicalSize) {
        height = logicalSize.height();
        width = logicalSize.width();
        wide = width > kWideThreshold;
    }
};

// The process-wide values.
ScreenMetrics& screenMetrics();

}  // namespace kavra
