#include "ui/paint/opaque_region.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kavra::paint {

QRegion opaqueRegion(const QImage& picture, int bandRows) {
    QRegion region;
    if (picture.isNull() || bandRows < 1 || !picture.hasAlphaChannel()) {
        if (!picture.isNull()) {
            const QSizeF logical = QSizeF(picture.size()) / picture.devicePixelRatio();
            region =
                QRect(0, 0, static_cast<int>(logical.width()), static_cast<int>(logical.height()));
        }
        return region;
    }
    const QImage image = picture.format() == QImage::Format_ARGB32_Premultiplied ||
                                 picture.format() == QImage::Format_ARGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double dpr = picture.devicePixelRatio();
    const int w = image.width();
    // A run of opaque columns common to all rows of a band: per column, whether every row so
    // far in the band is opaque there.
    std::vector<char> opaque(static_cast<size_t>(w));
    for (int top = 0; top < image.height(); top += bandRows) {
        const int bottom = std::min(image.height(), top + bandRows);
        std::fill(opaque.begin(), opaque.end(), 1);
        for (int y = top; y < bottom; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (row[x] < 0xFF000000u) opaque[static_cast<size_t>(x)] = 0;
        }
        int best = 0, bestFrom = 0;
        for (int x = 0; x < w;) {
            if (!opaque[static_cast<size_t>(x)]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < w && opaque[static_cast<size_t>(x)]) ++x;
            if (x - from > best) {
                best = x - from;
                bestFrom = from;
            }
        }
        if (best == 0) continue;
        // Whole logical pixels inside the run and the band.
        const int x0 = static_cast<int>(std::ceil(bestFrom / dpr));
        const int x1 = static_cast<int>(std::floor((bestFrom + best) / dpr));
        const int y0 = static_cast<int>(std::ceil(top / dpr));
        const int y1 = static_cast<int>(std::floor(bottom / dpr));
        if (x1 > x0 && y1 > y0) region += QRect(x0, y0, x1 - x0, y1 - y0);
    }
    return region;
}

}  // namespace kavra::paint
