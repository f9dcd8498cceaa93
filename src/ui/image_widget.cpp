/*
 * Draws asset pictures from a copy already fitted to the widget, so that a repaint only has to put
 * finished pixels on screen. A path becomes a pixmap through the application-wide pixmap cache;
 * drawn() scales it, cuts its corners and keeps the result until the picture, radius, size or
 * pixel ratio changes. Painting and opaqueArea() both go through drawn(), so they agree on what is
 * shown. The button adds a press and release pair and registers as a keyboard control, whose taps
 * arrive at the same two mouse handlers.
 */
#include "ui/image_widget.h"

#include "platform/asset_locator.h"
#include "ui/keyboard_focus.h"
#include "ui/live_region.h"
#include "ui/paint/layer_cache.h"
#include "ui/paint/opaque_picture.h"
#include "ui/paint/opaque_region.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace kavra {

QPixmap loadAssetPixmap(const QString& assetPath) {
    const QString key = QStringLiteral("asset:") + assetPath;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    const QString file = assets::resolve(assetPath);
    // A failed load is not cached, so the next call for this path looks for the file again.
    if (!file.isEmpty() && pm.load(file)) QPixmapCache::insert(key, pm);
    return pm;
}

ImageWidget::ImageWidget(const QString& assetPath, QWidget* parent, Fit fit)
    : QWidget(parent), fit_(fit) {
    setAsset(assetPath);
}

void ImageWidget::setAsset(const QString& assetPath) {
    asset_ = assetPath;
    pixmap_ = loadAssetPixmap(assetPath);
    // drawn() compares only size and pixel ratio, so it would go on showing the old picture if
    // this copy were kept.
    drawn_ = QPixmap();
    update();
}

void ImageWidget::setCornerRadius(double r) {
    radius_ = r;
    drawn_ = QPixmap();
    update();
}

void ImageWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    drawn_ = QPixmap();
}

const QPixmap& ImageWidget::drawn() {
    const qreal dpr = devicePixelRatioF();
    // The copy is measured in device pixels: 101 x 50 at a ratio of 1.5 rounds to 152 x 75.
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (!drawn_.isNull() && drawn_.size() == device && drawn_.devicePixelRatio() == dpr)
        return drawn_;
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF target = rect();
    if (radius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, radius_, radius_);
        p.setClipPath(clip);
    }
    QRectF dest = target;
    if (fit_ != Fit::Fill) {
        // A 400 x 200 picture in a 100 x 100 widget becomes 200 x 100 with Cover, starting at x =
        // -50 and cut by the image's edges; with Contain it becomes 100 x 50, with 25 transparent
        // rows above and below.
        const QSizeF scaled =
            QSizeF(pixmap_.size())
                .scaled(target.size(),
                        fit_ == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        dest = QRectF(QPointF(0, 0), scaled);
        dest.moveCenter(target.center());
    }
    p.drawPixmap(dest, pixmap_, QRectF(pixmap_.rect()));
    p.end();
    // A picture that covers the whole widget is copied, not blended, and spares the widgets
    // under it their painting.
    drawn_ = paint::fastPixmap(image);
    setAttribute(Qt::WA_OpaquePaintEvent, !drawn_.hasAlphaChannel());
    return drawn_;
}

void ImageWidget::paintEvent(QPaintEvent* e) {
    if (pixmap_.isNull() || width() <= 0 || height() <= 0) return;
    QPainter p(this);
    paint::drawExposed(p, drawn(), e->region());
}

QRegion ImageWidget::opaqueArea() {
    if (pixmap_.isNull() || width() <= 0 || height() <= 0) return {};
    const QPixmap& picture = drawn();
    // drawn() has to run first, as it may remake the picture; a different cache key then tells
    // that the stored region is out of date.
    if (opaqueOf_ != picture.cacheKey()) {
        opaque_ = paint::opaqueRegion(picture.toImage());
        opaqueOf_ = picture.cacheKey();
    }
    return opaque_;
}

ImageButton::ImageButton(const QString& assetPath, std::function<void()> onTap, QWidget* parent)
    : ImageWidget(assetPath, parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    // Named after its picture until the screen gives it a better name ("yes_btn.png" reads
    // "yes").
    QString name = pictureWords(assetPath);
    if (name.endsWith(QLatin1String(" btn"))) name.chop(4);
    // The close pictures are called "cancel".
    if (name == QLatin1String("cancel")) name = QStringLiteral("Close");
    KeyboardFocus::makeControl(this, name);
}

void ImageButton::mousePressEvent(QMouseEvent* e) {
    // Pressing another button while the left one is held clears the mark, so that click no longer
    // counts.
    pressed_ = e->button() == Qt::LeftButton;
    e->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* e) {
    const bool inside = rect().contains(e->position().toPoint());
    const bool wasPressed = pressed_;
    pressed_ = false;
    e->accept();
    if (!wasPressed || !inside || e->button() != Qt::LeftButton) return;
    emit tapped();
    if (onTap_) onTap_();
}

}  // namespace kavra
