#include "ui/gif_widget.h"

#include "platform/frame_beat.h"

#include "platform/asset_locator.h"
#include "ui/paint/layer_cache.h"
#include "ui/paint/opaque_region.h"

#include <QImageReader>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(lcGif, "kavra.ui", QtInfoMsg)

namespace kavra {

namespace {

// Browsers and Qt's own player treat a missing or tiny delay as "as fast as a GIF plays".
constexpr int kMinDelayMs = 20;
constexpr int kDefaultDelayMs = 100;

// Where two frames of the same size differ, in tiles of this many device pixels a side.
constexpr int kTile = 16;

// The device-pixel tiles of an image of width w and height h where `differs(y, x, n)` holds
// for the n pixels from (x, y) on, each row of tiles as runs.
template <typename Differs>
QRegion tilesWhere(int w, int h, Differs differs) {
    QRegion out;
    const int columns = (w + kTile - 1) / kTile;
    std::vector<char> hit(static_cast<size_t>(columns));
    for (int top = 0; top < h; top += kTile) {
        const int bottom = std::min(h, top + kTile);
        std::fill(hit.begin(), hit.end(), 0);
        for (int y = top; y < bottom; ++y) {
            for (int c = 0; c < columns; ++c) {
                if (hit[static_cast<size_t>(c)]) continue;
                const int x = c * kTile;
                hit[static_cast<size_t>(c)] = differs(y, x, std::min(kTile, w - x));
            }
        }
        for (int c = 0; c < columns;) {
            if (!hit[static_cast<size_t>(c)]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && hit[static_cast<size_t>(c)]) ++c;
            const int x = first * kTile;
            out += QRect(x, top, std::min(w, c * kTile) - x, bottom - top);
        }
    }
    return out;
}

const QRgb* rowOf(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Where two frames of the same size differ.
QRegion differingTiles(const QImage& a, const QImage& b) {
    return tilesWhere(a.width(), a.height(), [&](int y, int x, int n) {
        return std::memcmp(rowOf(a, y) + x, rowOf(b, y) + x, static_cast<size_t>(n) * 4) != 0;
    });
}

// Where a frame (premultiplied) has any pixel that is not fully transparent.
QRegion inkedTiles(const QImage& a) {
    return tilesWhere(a.width(), a.height(), [&](int y, int x, int n) {
        const QRgb* row = rowOf(a, y) + x;
        return std::any_of(row, row + n, [](QRgb px) { return px != 0; });
    });
}

// Where a frame's pixels are all fully opaque.
QRegion solidTiles(const QImage& a) {
    return tilesWhere(a.width(), a.height(), [&](int y, int x, int n) {
        const QRgb* row = rowOf(a, y) + x;
        return std::all_of(row, row + n, [](QRgb px) { return qAlpha(px) == 255; });
    });
}

// Device-pixel tiles back in widget coordinates, rounded inwards so that only covered pixels
// are claimed.
QRegion toWidgetInside(const QRegion& tiles, qreal dpr) {
    QRegion out;
    for (const QRect& d : tiles) out += paint::insideLogical(d, dpr);
    return out;
}

// Device-pixel tiles back in widget coordinates, rounded outwards so no pixel is left out.
QRegion toWidget(const QRegion& tiles, qreal dpr, const QRect& bounds) {
    QRegion out;
    for (const QRect& d : tiles)
        out += QRectF(QPointF(d.topLeft()) / dpr, QSizeF(d.size()) / dpr)
                   .toAlignedRect()
                   .adjusted(-1, -1, 1, 1)
                   .intersected(bounds);
    return out;
}

}  // namespace

GifWidget::GifWidget(const QString& assetPath, QWidget* parent)
    : QWidget(parent), asset_(assetPath), file_(assets::resolve(assetPath)) {
    setAttribute(Qt::WA_TranslucentBackground);
    QImageReader reader(file_);
    // Returning here leaves frameCount_ at 0, so isValid() is false, decode() stays idle and
    // nothing is painted.
    if (file_.isEmpty() || !reader.canRead()) {
        qCWarning(lcGif) << "cannot play" << assetPath;
        return;
    }
    // The reader reports 0 when it cannot tell the number of frames, so a readable file counts as
    // at least one. decode() replaces this with the number it really read.
    frameCount_ = std::max(1, reader.imageCount());
    loops_ = reader.loopCount();
    loopsLeft_ = loops_;
}

GifWidget::~GifWidget() = default;

QRegion GifWidget::changedRegion(int index) const {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return {};
    return frames_[static_cast<size_t>(index)].changed;
}

QRegion GifWidget::inkedRegion(int index) const {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return {};
    return frames_[static_cast<size_t>(index)].inked;
}

void GifWidget::decode() {
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (!isValid() || device.isEmpty() || device == decodedFor_) return;
    decodedFor_ = device;
    frames_.clear();
    opaque_ = QRegion();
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
    QRegion solid = solidTiles(images[0]);
    for (size_t i = 1; i < images.size() && !solid.isEmpty(); ++i) solid &= solidTiles(images[i]);
    opaque_ = toWidgetInside(solid, dpr);
    for (size_t i = 0; i < frames_.size(); ++i) {
        const QImage& before = images[(i + images.size() - 1) % images.size()];
        frames_[i].changed = toWidget(differingTiles(before, images[i]), dpr, rect());
        frames_[i].inked = toWidget(inkedTiles(images[i]), dpr, rect());
        frames_[i].picture = QPixmap::fromImage(images[i]);
        frames_[i].picture.setDevicePixelRatio(dpr);
    }
    current_ = std::min(current_, frameCount_ - 1);
    update();
}

void GifWidget::play() {
    if (frames_.size() < 2 || playing_) return;
    if (loopsLeft_ == 0 && current_ == frameCount_ - 1) return;  // a finished animation stays
    playing_ = true;
    // The current frame gets its full delay again after a pause, as the time left when it stopped
    // is not kept.
    dueMs_ = FrameBeat::nowMs() + frames_[static_cast<size_t>(current_)].delayMs;
    FrameBeat::instance().follow(
        this,
        [this](qint64) {
            onBeat();
            return dueMs_;
        },
        dueMs_);
}

void GifWidget::stop() {
    if (!playing_) return;
    playing_ = false;
    FrameBeat::instance().leave(this);
}

void GifWidget::onBeat() {
    // The beat calls this only once the frame is due.
    const qint64 now = FrameBeat::nowMs();
    // Behind by more than a frame (the widget was busy or hidden): go on from now.
    const qint64 from = now - dueMs_ > 2 * FrameBeat::kMs ? now : dueMs_;
    // step() may stop the animation, so the next due time is set only if it still plays. Counting
    // from the due time keeps small delays from adding up: a frame due at 1000 but stepped
    // slightly late at 1007, with a delay of 100 ms, is followed at 1100 and not 1107.
    step();
    if (playing_) dueMs_ = from + frames_[static_cast<size_t>(current_)].delayMs;
}

// loopsLeft_ drops at each wrap and a negative value never does, which plays forever. Starting
// from 1, the first wrap brings it to 0, the second run plays through, and the animation stops on
// its last frame.
void GifWidget::step() {
    if (frames_.empty()) return;
    int next = current_ + 1;
    if (next >= frameCount_) {
        if (loopsLeft_ == 0) return stop();
        if (loopsLeft_ > 0) --loopsLeft_;
        next = 0;
    }
    current_ = next;
    const QRegion& changed = frames_[static_cast<size_t>(current_)].changed;
    if (!changed.isEmpty()) update(changed);
    // The last frame of a finite animation stays.
    if (loopsLeft_ == 0 && current_ == frameCount_ - 1) stop();
}

void GifWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A hidden widget skips the decoding; showEvent() does it for the size the widget then has.
    if (isVisible()) decode();
}

void GifWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    decode();
    play();
}

void GifWidget::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    stop();
}

void GifWidget::paintEvent(QPaintEvent* e) {
    // Moved to a screen of another pixel ratio, the frames are decoded again for its pixels;
    // otherwise this returns at once.
    decode();
    if (frames_.empty()) return;
    const QPixmap& frame = frames_[static_cast<size_t>(current_)].picture;
    if (frame.isNull()) return;
    // A repaint for what lies under the picture (a turning wheel under a wide animation, every
    // frame) draws only where the picture has ink: blending its clear pixels changes nothing,
    // yet reads all of them.
    const QRegion inked = e->region() & frames_[static_cast<size_t>(current_)].inked;
    if (inked.isEmpty()) return;
    QPainter p(this);
    paint::drawExposed(p, frame, inked);
}

}  // namespace kavra
