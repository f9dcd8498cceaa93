#include "ui/gif_widget.h"

#include "platform/asset_locator.h"
#include "ui/paint/layer_cache.h"

#include <QImageReader>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

Q_LOGGING_CATEGORY(lcGif, "kavra.ui")

namespace kavra {

namespace {

// Browsers and Qt's own player treat a missing or tiny delay as "as fast as a GIF plays".
constexpr int kMinDelayMs = 20;
constexpr int kDefaultDelayMs = 100;

// The device-pixel rectangle where two frames of the same size differ, or an empty one.
QRect differingRect(const QImage& a, const QImage& b) {
    int top = a.height(), bottom = -1, left = a.width(), right = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int x0 = 0;
        while (x0 < a.width() && ra[x0] == rb[x0]) ++x0;
        if (x0 == a.width()) continue;
        int x1 = a.width() - 1;
        while (x1 > x0 && ra[x1] == rb[x1]) --x1;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

GifWidget::GifWidget(const QString& assetPath, QWidget* parent)
    : QWidget(parent), asset_(assetPath), file_(assets::resolve(assetPath)) {
    setAttribute(Qt::WA_TranslucentBackground);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { step(); });
    QImageReader reader(file_);
    if (file_.isEmpty() || !reader.canRead()) {
        qCWarning(lcGif) << "cannot play" << assetPath;
        return;
    }
    frameCount_ = std::max(1, reader.imageCount());
    loops_ = reader.loopCount();
    loopsLeft_ = loops_;
}

GifWidget::~GifWidget() = default;

QRect GifWidget::changedRect(int index) const {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return {};
    return frames_[static_cast<size_t>(index)].changed;
}

void GifWidget::decode() {
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (!isValid() || device.isEmpty() || device == decodedFor_) return;
    decodedFor_ = device;
    frames_.clear();
    QImageReader reader(file_);
    reader.setScaledSize(device);
    std::vector<QImage> images;
    while (reader.canRead()) {
        QImage image = reader.read();
        if (image.isNull()) break;
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        Frame f;
        const int delay = reader.nextImageDelay();
        f.delayMs = delay <= 0 ? kDefaultDelayMs : std::max(kMinDelayMs, delay);
        images.push_back(std::move(image));
        frames_.push_back(std::move(f));
    }
    if (frames_.empty()) {
        qCWarning(lcGif) << "cannot decode" << asset_;
        return;
    }
    frameCount_ = static_cast<int>(frames_.size());
    for (size_t i = 0; i < frames_.size(); ++i) {
        const QImage& before = images[(i + images.size() - 1) % images.size()];
        const QRect d = differingRect(before, images[i]);
        // Back to widget coordinates, rounded outwards so no changed pixel is left out.
        frames_[i].changed = d.isEmpty()
                                 ? QRect()
                                 : QRectF(QPointF(d.topLeft()) / dpr, QSizeF(d.size()) / dpr)
                                       .toAlignedRect()
                                       .adjusted(-1, -1, 1, 1)
                                       .intersected(rect());
        frames_[i].picture = QPixmap::fromImage(images[i]);
        frames_[i].picture.setDevicePixelRatio(dpr);
    }
    current_ = std::min(current_, frameCount_ - 1);
    update();
}

void GifWidget::play() {
    if (frames_.size() < 2 || timer_.isActive()) return;
    if (loopsLeft_ == 0 && current_ == frameCount_ - 1) return;  // a finished animation stays
    timer_.start(frames_[static_cast<size_t>(current_)].delayMs);
}

void GifWidget::step() {
    if (frames_.empty()) return;
    int next = current_ + 1;
    if (next >= frameCount_) {
        if (loopsLeft_ == 0) return;
        if (loopsLeft_ > 0) --loopsLeft_;
        next = 0;
    }
    current_ = next;
    const QRect changed = frames_[static_cast<size_t>(current_)].changed;
    if (!changed.isEmpty()) update(changed);
    play();
}

void GifWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (isVisible()) decode();
}

void GifWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    decode();
    play();
}

void GifWidget::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    timer_.stop();
}

void GifWidget::paintEvent(QPaintEvent* e) {
    if (frames_.empty()) return;
    const QPixmap& frame = frames_[static_cast<size_t>(current_)].picture;
    if (frame.isNull()) return;
    QPainter p(this);
    paint::drawExposed(p, frame, e->rect());
}

}  // namespace kavra
