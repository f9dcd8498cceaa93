#include "ui/gif_widget.h"

#include "platform/asset_locator.h"

#include <QLoggingCategory>
#include <QMovie>
#include <QPainter>

Q_LOGGING_CATEGORY(lcGif, "kavra.ui")

namespace kavra {

GifWidget::GifWidget(const QString& assetPath, QWidget* parent)
    : QWidget(parent), asset_(assetPath) {
    setAttribute(Qt::WA_TranslucentBackground);
    const QString file = assets::resolve(assetPath);
    movie_ = new QMovie(file, QByteArray(), this);
    if (!movie_->isValid()) qCWarning(lcGif) << "cannot play" << assetPath;
    connect(movie_, &QMovie::frameChanged, this, [this] { update(); });
}

GifWidget::~GifWidget() = default;

bool GifWidget::isValid() const {
    return movie_->isValid();
}

bool GifWidget::isPlaying() const {
    return movie_->state() == QMovie::Running;
}

int GifWidget::frameCount() const {
    return movie_->frameCount();
}

int GifWidget::currentFrame() const {
    return movie_->currentFrameNumber();
}

void GifWidget::applyScale() {
    // Frames are decoded at the size they are drawn, so painting never rescales them.
    const QSize device = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (device.isEmpty() || movie_->scaledSize() == device) return;
    movie_->setScaledSize(device);
    // A paused or stopped movie keeps its old frame until it is asked again.
    if (movie_->state() != QMovie::Running) movie_->jumpToFrame(std::max(0, currentFrame()));
}

void GifWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    applyScale();
}

void GifWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!movie_->isValid()) return;
    applyScale();
    if (movie_->state() == QMovie::Paused)
        movie_->setPaused(false);
    else if (movie_->state() == QMovie::NotRunning)
        movie_->start();
}

void GifWidget::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (movie_->state() == QMovie::Running) movie_->setPaused(true);
}

void GifWidget::paintEvent(QPaintEvent*) {
    const QPixmap frame = movie_->currentPixmap();
    if (frame.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), frame);
}

}  // namespace kavra
