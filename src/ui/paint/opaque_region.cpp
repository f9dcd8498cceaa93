#include "ui/paint/opaque_region.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kavra::paint {

QRegion opaqueRegion(const QImage& picture, int bandRows) {
    QRegion region;
    if (picture.isNull() || bandRows < 1) return region;
    if (!picture.hasAlphaChannel()) {
        const QSizeF logical = QSizeF(picture.size()) / picture.devicePixelRatio();
        return QRect(0, 0, static_cast<int>(logical.width()), static_cast<int>(logical.height()));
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
    // Each band's longest run of opaque columns, [from, to).
    struct Band {
        int top, bottom, from, to;
    };
    std::vector<Band> bands;
    for (int top = 0; top < image.height(); top += bandRows) {
        const int bottom = std::min(image.height(), top + bandRows);
        std::fill(opaque.begin(), opaque.end(), 1);
        for (int y = top; y < bottom; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (row[x] < 0xFF000000u) opaque[static_cast<size_t>(x)] = 0;
        }
        Band band{top, bottom, 0, 0};
        for (int x = 0; x < w;) {
            if (!opaque[static_cast<size_t>(x)]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < w && opaque[static_cast<size_t>(x)]) ++x;
            if (x - from > band.to - band.from) {
                band.from = from;
                band.to = x;
            }
        }
        bands.push_back(band);
    }
    // The largest rectangle over consecutive bands, inside each band's run: one rectangle, so
    // that a region less several such parts stays a few rectangles.
    QRect best;
    qint64 bestArea = 0;
    for (size_t i = 0; i < bands.size(); ++i) {
        int from = bands[i].from, to = bands[i].to;
        for (size_t j = i; j < bands.size() && to > from; ++j) {
            from = std::max(from, bands[j].from);
            to = std::min(to, bands[j].to);
            const qint64 area = qint64(to - from) * (bands[j].bottom - bands[i].top);
            if (to > from && area > bestArea) {
                bestArea = area;
                best = QRect(from, bands[i].top, to - from, bands[j].bottom - bands[i].top);
            }
        }
    }
    if (bestArea == 0) return region;
    return insideLogical(best, dpr);
}

QRect insideLogical(const QRect& devicePixels, double dpr) {
    const int x0 = static_cast<int>(std::ceil(devicePixels.left() / dpr));
    const int x1 = static_cast<int>(std::floor((devicePixels.right() + 1) / dpr));
    const int y0 = static_cast<int>(std::ceil(devicePixels.top() / dpr));
    const int y1 = static_cast<int>(std::floor((devicePixels.bottom() + 1) / dpr));
    return x1 > x0 && y1 > y0 ? QRect(x0, y0, x1 - x0, y1 - y0) : QRect();
}

}  // namespace kavra::paint
