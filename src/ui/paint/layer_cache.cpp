/*
 * Renders a widget's still look into an image and copies just the exposed parts to the screen. A
 * paint event goes through paintCached, which asks the cache for a fitting image and hands it to
 * drawExposed with the event's region. The build counter ties the opaque area to the image it was
 * computed from.
 */
#include "ui/paint/layer_cache.h"

#include "ui/paint/opaque_region.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace kavra::paint {

const QRegion& LayerCache::opaqueArea() {
    // Both counters start at 0, so before the first build this returns the empty region without
    // scanning a null image.
    if (opaqueOf_ != builds_) {
        opaque_ = opaqueRegion(image_);
        opaqueOf_ = builds_;
    }
    return opaque_;
}

const QImage& LayerCache::get(QSize logicalSize, double dpr, const Painter& paint) {
    if (valid_ && logicalSize == size_ && dpr == dpr_) return image_;
    // Rounded up so a fractional edge keeps its pixels: 101 logical at 1.25 is 126.25, giving 127.
    const QSize pixels(static_cast<int>(std::ceil(logicalSize.width() * dpr)),
                       static_cast<int>(std::ceil(logicalSize.height() * dpr)));
    // At least one pixel, since a painter cannot open on a null image.
    image_ = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so the callback draws in logical coordinates.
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

namespace {

template <typename Picture, typename Draw>
void drawEachRect(QPainter& p, const Picture& picture, const QRegion& exposed, QPoint at,
                  Draw draw) {
    const qreal dpr = picture.devicePixelRatio();
    const auto one = [&](const QRect& r) {
        // The source is in device pixels: at ratio 2 with the picture at (10, 0), a rectangle at
        // (30, 20) reads from (40, 40).
        draw(QRectF(r), QRectF(QPointF(r.topLeft() - at) * dpr, QSizeF(r.size()) * dpr));
    };
    if (exposed.rectCount() <= 1) {
        if (!exposed.isEmpty()) one(exposed.boundingRect());
        return;
    }
    for (const QRect& r : exposed) {
        p.save();
        // This replaces the painter's current clip, which restore() brings back.
        p.setClipRect(r);
        one(r);
        p.restore();
    }
}

}  // namespace

void drawExposed(QPainter& p, const QImage& picture, const QRegion& exposed, QPoint at) {
    drawEachRect(p, picture, exposed, at, [&](const QRectF& target, const QRectF& source) {
        p.drawImage(target, picture, source);
    });
}

void drawExposed(QPainter& p, const QPixmap& picture, const QRegion& exposed, QPoint at) {
    drawEachRect(p, picture, exposed, at, [&](const QRectF& target, const QRectF& source) {
        p.drawPixmap(target, picture, source);
    });
}

void paintCached(QWidget& widget, LayerCache& cache, const QPaintEvent& event,
                 const std::function<void(QPainter&)>& paint) {
    QPainter p(&widget);
    drawExposed(p,
                cache.get(widget.size(), widget.devicePixelRatioF(),
                          [&paint](QPainter& q, QSize) { paint(q); }),
                event.region());
}

}  // namespace kavra::paint
