#include "ui/paint/layer_cache.h"

#include <QPainter>
#include <cmath>

namespace kavra::paint {

const QImage& LayerCache::get(QSize logicalSize, double dpr, const Painter& paint) {
    if (valid_ && logicalSize == size_ && dpr == dpr_) return image_;
    const QSize pixels(static_cast<int>(std::ceil(logicalSize.width() * dpr)),
                       static_cast<int>(std::ceil(logicalSize.height() * dpr)));
    image_ = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(dpr);
    image_.fill(Qt::transparent);
    {
        QPainter p(&image_);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
        paint(p, logicalSize);
    }
    size_ = logicalSize;
    dpr_ = dpr;
    valid_ = true;
    ++builds_;
    return image_;
}

void drawExposed(QPainter& p, const QImage& picture, const QRect& exposed) {
    const qreal dpr = picture.devicePixelRatio();
    p.drawImage(QRectF(exposed), picture,
                QRectF(QPointF(exposed.topLeft()) * dpr, QSizeF(exposed.size()) * dpr));
}

void drawExposed(QPainter& p, const QPixmap& picture, const QRect& exposed) {
    const qreal dpr = picture.devicePixelRatio();
    p.drawPixmap(QRectF(exposed), picture,
                 QRectF(QPointF(exposed.topLeft()) * dpr, QSizeF(exposed.size()) * dpr));
}

}  // namespace kavra::paint
