/*
 * Tests pictures for transparency and gives fully opaque ones a format without alpha.
 * StretchedBackground relies on this: it keeps one scaled pixmap, fills the area with the plain
 * colour when that pixmap is missing or has alpha, and then draws the picture over it.
 */
#include "ui/paint/opaque_picture.h"

#include "ui/image_widget.h"
#include "ui/paint/layer_cache.h"

#include <QPainter>
#include <QWidget>

namespace kavra::paint {

bool isOpaque(const QImage& image) {
    if (image.isNull()) return false;
    if (!image.hasAlphaChannel()) return true;
    // Both of these formats hold alpha in the top byte of a 32-bit pixel, which the scan below
    // relies on; other layouts are converted first. A pixel of 0xFE000000 is already below the
    // limit and ends the scan.
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied ||
                                image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (line[x] < 0xFF000000u) return false;
    }
    return true;
}

QPixmap fastPixmap(const QImage& image) {
    QPixmap out = QPixmap::fromImage(isOpaque(image) && image.hasAlphaChannel()
                                         ? image.convertToFormat(QImage::Format_RGB32)
                                         : image);
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

void StretchedBackground::paint(QPainter& p, const QWidget& widget, const QRegion& area) {
    const double dpr = widget.devicePixelRatioF();
    const QSize device = (QSizeF(widget.size()) * dpr).toSize();
    // Both values are compared, since 100 pixels at a ratio of 1.5 and 150 at 1 give the same
    // device size. A null pixmap never matches a widget that has a size, so a missing picture is
    // looked up again at each paint.
    if (scaled_.size() != device || scaled_.devicePixelRatio() != dpr) {
        const QPixmap source = loadAssetPixmap(asset_);
        scaled_ = QPixmap();
        if (!source.isNull() && !device.isEmpty()) {
            QImage scaled =
                source.toImage().scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(dpr);
            scaled_ = fastPixmap(scaled);
        }
    }
    if (scaled_.isNull() || scaled_.hasAlphaChannel())
        for (const QRect& r : area) p.fillRect(r, under_);
    if (!scaled_.isNull()) drawExposed(p, scaled_, area);
}

}  // namespace kavra::paint
