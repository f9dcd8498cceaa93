#include "ui/image_widget.h"

#include "platform/asset_locator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace kavra {

QPixmap loadAssetPixmap(const QString& assetPath) {
    const QString key = QStringLiteral("asset:") + assetPath;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    const QString file = assets::resolve(assetPath);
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
    scaled_ = QPixmap();
    update();
}

QRectF ImageWidget::pictureRect() const {
    const QRectF target = rect();
    if (fit_ == Fit::Fill || pixmap_.isNull()) return target;
    const QSizeF scaled =
        QSizeF(pixmap_.size())
            .scaled(target.size(),
                    fit_ == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    QRectF dest(QPointF(0, 0), scaled);
    dest.moveCenter(target.center());
    return dest;
}

void ImageWidget::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull() || width() <= 0 || height() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF target = rect();
    if (radius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, radius_, radius_);
        p.setClipPath(clip);
    }
    const QRectF dest = pictureRect();
    const double dpr = devicePixelRatioF();
    const QSize px = (dest.size() * dpr).toSize();
    if (px.isEmpty()) return;
    if (scaled_.size() != px) {
        scaled_ = pixmap_.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(dpr);
    }
    p.drawPixmap(dest.topLeft(), scaled_);
}

ImageButton::ImageButton(const QString& assetPath, std::function<void()> onTap, QWidget* parent)
    : ImageWidget(assetPath, parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::mousePressEvent(QMouseEvent* e) {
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
