#include "ui/paint/opaque_picture.h"

namespace kavra::paint {

bool isOpaque(const QImage& image) {
    if (image.isNull()) return false;
    if (!image.hasAlphaChannel()) return true;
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

QPixmap stretchedBackground(const QPixmap& source, QSize logical, double dpr) {
    if (source.isNull() || logical.isEmpty()) return {};
    QImage scaled = source.toImage().scaled((QSizeF(logical) * dpr).toSize(), Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    return fastPixmap(scaled);
}

}  // namespace kavra::paint
