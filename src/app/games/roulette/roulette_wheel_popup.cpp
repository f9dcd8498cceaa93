#include "app/games/roulette/roulette_wheel_popup.h"

#include "app/games/roulette/roulette_wheel_spins.h"
#include "platform/asset_locator.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"
#include "ui/paint/layer_cache.h"

#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kavra {

namespace {
constexpr double kLift = 35;
constexpr double kPanelH = 0.72, kPanelW = 0.48;
constexpr double kWheelSideW = 0.31, kWheelUpH = 0.052, kTiltX = 1.11, kTiltY = 0.82;
constexpr double kPointerHW = 0.035, kPointerAboveW = 0.0425, kPointerLeftW = 0.0005;
// The stage is blurred at a quarter of its size: the copy is taken again every second while the
// pop-up shows, and at half size its blur alone took two thirds of that work; the mild blur
// scaled back up looks the same.
constexpr int kBlurDownscale = 4;

// One box pass of radius r along rows (horizontal) or down columns of a premultiplied ARGB
// image: each pixel becomes the mean, rounded down, of the 2r + 1 pixels round it, the edges
// repeating the outermost pixel. Both directions run through the picture a row at a time, in
// memory order, reading a copy of it as it was; the means come from a table rather than a
// division per channel. The pop-up blurs the stage this way whenever it takes it again.
void boxPass(QImage& img, int r, bool horizontal) {
    if (r <= 0 || img.isNull()) return;
    const int w = img.width(), h = img.height();
    const int window = 2 * r + 1;
    std::vector<quint8> mean(static_cast<size_t>(255 * window + 1));
    for (size_t sum = 0; sum < mean.size(); ++sum) mean[sum] = quint8(sum / size_t(window));
    const auto pack = [&mean](const int* sum) {
        return quint32(mean[size_t(sum[0])]) | quint32(mean[size_t(sum[1])]) << 8 |
               quint32(mean[size_t(sum[2])]) << 16 | quint32(mean[size_t(sum[3])]) << 24;
    };
    const auto add = [](int* sum, quint32 px, int sign) {
        for (int c = 0; c < 4; ++c) sum[c] += sign * int((px >> (8 * c)) & 0xFF);
    };
    if (horizontal) {
        std::vector<quint32> line(static_cast<size_t>(w));
        const auto px = [&line, w](int i) { return line[size_t(std::clamp(i, 0, w - 1))]; };
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
            std::copy(row, row + w, line.begin());
            int sum[4] = {0, 0, 0, 0};
            for (int i = -r; i <= r; ++i) add(sum, px(i), 1);
            for (int x = 0; x < w; ++x) {
                row[x] = pack(sum);
                add(sum, px(x - r), -1);
                add(sum, px(x + r + 1), 1);
            }
        }
        return;
    }
    const QImage source = img.copy();
    const auto rowAt = [&source, h](int y) {
        return reinterpret_cast<const quint32*>(source.constScanLine(std::clamp(y, 0, h - 1)));
    };
    // The window's sums for every column at once, moved down a row at a time.
    std::vector<int> sums(static_cast<size_t>(w) * 4, 0);
    for (int i = -r; i <= r; ++i) {
        const quint32* in = rowAt(i);
        for (int x = 0; x < w; ++x) add(&sums[size_t(x) * 4], in[x], 1);
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = pack(&sums[size_t(x) * 4]);
        const quint32* leaving = rowAt(y - r);
        const quint32* entering = rowAt(y + r + 1);
        for (int x = 0; x < w; ++x) {
            int* sum = &sums[size_t(x) * 4];
            add(sum, leaving[x], -1);
            add(sum, entering[x], 1);
        }
    }
}

// Three box passes of width w approximate a Gaussian of sigma: w = sqrt(12 sigma^2 / 3 + 1).
int boxRadius(double sigma) {
    const double w = std::sqrt(4 * sigma * sigma + 1);
    return std::max(1, int(std::lround((w - 1) / 2)));
}

// Repeats the last column and row of the picture's top-left `filled` part over the rest of it.
void repeatEdges(QImage& img, QSize filled) {
    const int w = filled.width(), h = filled.height();
    if (w <= 0 || h <= 0 || filled == img.size()) return;
    for (int y = 0; y < img.height(); ++y) {
        auto* to = reinterpret_cast<quint32*>(img.scanLine(y));
        if (y >= h) std::copy(to - img.bytesPerLine() / 4, to - img.bytesPerLine() / 4 + w, to);
        std::fill(to + w, to + img.width(), to[w - 1]);
    }
}

// The size of a picture of `size` grown to whole blocks of the blur's downscale.
QSize toBlocks(QSize size) {
    const int d = kBlurDownscale;
    return {(size.width() + d - 1) / d * d, (size.height() + d - 1) / d * d};
}

// The stage's picture grown to whole blocks of the blur's downscale, its last column and row
// repeated, so that it shrinks by exactly that factor: then any part of it, cut on the
// blocks, shrinks, blurs and grows back to the same pixels as the whole picture does there.
QImage padToBlocks(const QImage& shot) {
    const QImage in =
        shot.depth() == 32 ? shot : shot.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize size = toBlocks(in.size());
    if (size == in.size() || in.isNull()) return in;
    QImage out(size, in.format());
    out.setDevicePixelRatio(in.devicePixelRatio());
    for (int y = 0; y < in.height(); ++y) {
        const auto* from = reinterpret_cast<const quint32*>(in.constScanLine(y));
        std::copy(from, from + in.width(), reinterpret_cast<quint32*>(out.scanLine(y)));
    }
    repeatEdges(out, in.size());
    return out;
}

// The tiles (on the blocks of the downscale) in which two pictures of one size differ.
QRegion changedTiles(const QImage& a, const QImage& b) {
    constexpr int kTile = 16 * kBlurDownscale;
    QRegion changed;
    const int w = a.width(), h = a.height();
    for (int ty = 0; ty < h; ty += kTile) {
        const int rows = std::min(kTile, h - ty);
        for (int tx = 0; tx < w; tx += kTile) {
            const int cols = std::min(kTile, w - tx);
            for (int y = ty; y < ty + rows; ++y) {
                const auto* pa = reinterpret_cast<const quint32*>(a.constScanLine(y)) + tx;
                const auto* pb = reinterpret_cast<const quint32*>(b.constScanLine(y)) + tx;
                if (!std::equal(pa, pa + cols, pb)) {
                    changed += QRect(tx, ty, cols, rows);
                    break;
                }
            }
        }
    }
    return changed;
}

}  // namespace

QImage RouletteWheelPopUp::blurred(const QImage& source, double sigma) {
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0 || img.isNull()) return img;
    const int r = boxRadius(sigma);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(img, r, true);
        boxPass(img, r, false);
    }
    return img;
}

// The ratio is not limited here and goes on growing after kProgressMs, so the curve itself has to
// hold its end value.
double RouletteWheelPopUp::progressAt(qint64 ms) {
    return anim::kEaseOutBack(double(ms) / kProgressMs);
}

double RouletteWheelPopUp::fadeInAt(qint64 ms) {
    return anim::kEaseOutCubic(double(ms) / kFadeInMs);
}

double RouletteWheelPopUp::fadeOutAt(qint64 ms) {
    return anim::kEaseInCubic(double(ms) / kFadeOutMs);
}

RouletteWheelPopUp::RouletteWheelPopUp(RouletteWheelController& controller, Timers& timers,
                                       QWidget* stage, anim::Clock clock, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      timers_(timers),
      stage_(stage),
      clock_(std::move(clock)) {
    hide();
}

RouletteWheelPopUp::~RouletteWheelPopUp() {
    // The frame callback captures this, so it must not outlive the pop-up.
    timers_.cancel(frameTimer_);
}

// Elapsed time in unscaled animation milliseconds: at scale 2, 1200 ms on the clock count as 600.
// A scale of zero or less returns a huge value, so every duration compared with it has already
// passed. Without a start time the result is 0.
qint64 RouletteWheelPopUp::since(std::optional<qint64> clockMs) const {
    if (!clockMs) return 0;
    const double scale = anim::scale();
    if (scale <= 0) return std::numeric_limits<qint32>::max();
    return static_cast<qint64>((clock_() - *clockMs) / scale);
}

double RouletteWheelPopUp::progress() const {
    // shownAt_ is kept when the pop-up is dismissed, so t does not fall back to 0 while it goes
    // away.
    return shownAt_ ? progressAt(since(shownAt_)) : 0;
}

double RouletteWheelPopUp::opacity() const {
    if (wanted_) return fadeInAt(since(shownAt_));
    if (hiddenAt_) return opacityAtHide_ * (1 - fadeOutAt(since(hiddenAt_)));
    return 0;
}

void RouletteWheelPopUp::setScreen(QSizeF wh) {
    wh_ = wh;
    panel_ = {};
    update();
}

// Leaves 10 units to the left, right and below, and 45 above. paintSettled uses this box both as
// the extent of its cached picture and as the limit of what it agrees to paint.
QRectF RouletteWheelPopUp::contentRect() const {
    const double W = wh_.width(), H = wh_.height();
    const QSizeF panel(kPanelW * W, kPanelH * H);
    const QPointF c = rect().center();
    // The largest the content grows to (scale 1, no lift), with room for the overshoot.
    return QRectF(c - QPointF(panel.width() / 2, panel.height() / 2) - QPointF(10, 45),
                  panel + QSizeF(20, 55));
}

void RouletteWheelPopUp::capture() {
    capturedAt_ = clock_();
    blur_ = {};
    sharp_ = {};
    shot_ = {};
    if (!stage_ || size().isEmpty()) return;
    const QImage shot = stage_->grab().toImage();
    if (shot.isNull()) return;
    const double dpr = shot.devicePixelRatio();
    if (coversPopUp(shot)) {
        // Only a copy that covers the whole pop-up can stand in for the stage under it.
        if (!shot.hasAlphaChannel()) sharp_ = shot;
        shot_ = padToBlocks(shot);
        blur_ = QImage(shot.size(), QImage::Format_ARGB32_Premultiplied);
        blur_.setDevicePixelRatio(dpr);
        blurAgain(shot_, shot_.rect());
        return;
    }
    const QImage small =
        shot.scaled(shot.size() / kBlurDownscale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scaled back up once, so a frame blits it without scaling.
    blur_ = blurred(small, kBlurSigma / kBlurDownscale)
                .scaled(size() * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    blur_.setDevicePixelRatio(dpr);
}

void RouletteWheelPopUp::blurAgain(const QImage& padded, const QRect& changed) {
    const int d = kBlurDownscale;
    // How far, in the small picture, a pixel reaches: three box passes each way, the pixel the
    // growing back blends with, and one more for the shrinking's edge.
    const int reach = 3 * boxRadius(kBlurSigma / d) + 2;
    const QRect smallAll(0, 0, padded.width() / d, padded.height() / d);
    const QRect changedSmall(QPoint(changed.left() / d, changed.top() / d),
                             QPoint(changed.right() / d, changed.bottom() / d));
    // Worked over twice the reach, a part is right a reach inside its cut edges; the picture's
    // own edges repeat as the whole picture's do.
    const QRect from =
        changedSmall.adjusted(-2 * reach, -2 * reach, 2 * reach, 2 * reach) & smallAll;
    const QRect keep = changedSmall.adjusted(-reach, -reach, reach, reach) & smallAll;
    const QRect source(from.topLeft() * d, from.size() * d);
    const QImage part = (source == padded.rect() ? padded : padded.copy(source))
                            .scaled(from.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage grown =
        blurred(part, kBlurSigma / d)
            .scaled(from.size() * d, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect to = QRect(keep.topLeft() * d, keep.size() * d) & blur_.rect();
    const QPoint offset = from.topLeft() * d;
    for (int y = to.top(); y <= to.bottom(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(grown.constScanLine(y - offset.y())) +
                         (to.left() - offset.x());
        std::copy(in, in + to.width(), reinterpret_cast<quint32*>(blur_.scanLine(y)) + to.left());
    }
    recaptured_ += to;
}

void RouletteWheelPopUp::stageChanged() {
    if (!wanted_ || opening() || since(capturedAt_) < kRecaptureMs) return;
    recaptured_ = {};
    const double dpr = stage_ ? stage_->devicePixelRatioF() : 1.0;
    const QSize device = stage_ ? (QSizeF(stage_->size()) * dpr).toSize() : QSize();
    if (shot_.isNull() || shot_.size() != toBlocks(device) || device != blur_.size() ||
        dpr != blur_.devicePixelRatio() || !coversPopUp(blur_)) {
        capture();
        recaptured_ = QRect(QPoint(0, 0), blur_.size());
        sharp_ = {};  // only the opening frames draw the sharp copy
        update();
        return;
    }
    capturedAt_ = clock_();
    // The stage is drawn into the same picture each time, as grab() draws it: a new one a
    // second cost its allocation and the faults of first writing its pages.
    if (next_.size() != shot_.size() || next_.format() != shot_.format())
        next_ = QImage(shot_.size(), shot_.format());
    next_.setDevicePixelRatio(dpr);
    if (next_.hasAlphaChannel()) next_.fill(Qt::transparent);
    stage_->render(&next_, QPoint(), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    repeatEdges(next_, device);
    // Only where the stage's pixels changed (the timer's seconds, a picture's next frame) is
    // the copy blurred and painted again; the rest of it stands.
    const QRegion changed = changedTiles(shot_, next_);
    std::swap(shot_, next_);
    for (const QRect& r : changed) blurAgain(shot_, r);
    if (recaptured_.isEmpty()) return;
    QRegion repaint;
    for (const QRect& r : recaptured_)
        repaint += QRectF(QPointF(r.topLeft()) / dpr, QSizeF(r.size()) / dpr).toAlignedRect();
    if (repaint.intersects(contentRect().toAlignedRect()))
        still_ = {};
    else
        stillBlurKey_ = blur_.cacheKey();
    update(repaint);
}

void RouletteWheelPopUp::setWanted(bool shown) {
    if (shown == wanted_) return;
    // The fade out starts from what shows now, read while the pop-up still counts as shown.
    const double showing = opacity();
    wanted_ = shown;
    if (shown) {
        shownAt_ = clock_();
        hiddenAt_.reset();
        capture();
        setAttribute(Qt::WA_OpaquePaintEvent, coversStage());
        show();
        raise();
        // A new wheel each time; it registers with the controller and spins at once.
        delete wheel_;
        const double side = kWheelSideW * wh_.width();
        wheel_ = new RouletteWheelSpins(controller_, timers_, side, clock_, this);
        wheel_->setPaintedByParent(true);
        wheel_->move(int(rect().center().x() - side / 2), int(rect().center().y() - side / 2));
        wheel_->show();
        if (!pointer_) {
            pointer_ = new QMovie(assets::resolve(QStringLiteral("assets/diamond.gif")), {}, this);
            if (pointer_->isValid()) pointer_->start();
        }
    } else {
        opacityAtHide_ = showing;
        hiddenAt_ = clock_();
        setAttribute(Qt::WA_OpaquePaintEvent, coversStage());
    }
    runFrames();
}

bool RouletteWheelPopUp::animating() const {
    // The entrance lasts as long as the longer of the two, 750 ms: the fade is complete at 600 ms
    // while t still moves.
    if (wanted_) return since(shownAt_) < std::max(kFadeInMs, kProgressMs);
    return hiddenAt_ && since(hiddenAt_) < kFadeOutMs;
}

void RouletteWheelPopUp::runFrames() {
    update();
    if (!wanted_ && (!hiddenAt_ || since(hiddenAt_) >= kFadeOutMs)) {
        // Gone: the wheel goes with it.
        timers_.cancel(frameTimer_);
        // Zero means that no timer runs; the check at the end of this method relies on it to start
        // one at the next showing.
        frameTimer_ = 0;
        hide();
        delete wheel_;
        wheel_ = nullptr;
        if (pointer_) pointer_->stop();
        return;
    }
    // A pop-up shown again before it was hidden still has its timer, and a second one would double
    // the frames.
    if (!frameTimer_) frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { onFrame(); });
}

void RouletteWheelPopUp::onFrame() {
    if (!wanted_ && (!hiddenAt_ || since(hiddenAt_) >= kFadeOutMs)) return runFrames();
    // Settled, the blurred copy takes the captured stage's place.
    if (wanted_ && !opening()) sharp_ = {};
    setAttribute(Qt::WA_OpaquePaintEvent, coversStage());
    if (animating())
        update();
    else
        update(movingRect());  // only the wheel and the pointer move now
}

bool RouletteWheelPopUp::coversStage() const {
    return opening() ? !sharp_.isNull() : wanted_ && !blur_.isNull();
}

bool RouletteWheelPopUp::coversPopUp(const QImage& stage) const {
    return stage.size() == (QSizeF(size()) * stage.devicePixelRatio()).toSize();
}

bool RouletteWheelPopUp::settled() const {
    // paintSettled uses wheel_ without checking it, and its cached picture needs the captured
    // stage as an opaque base, hence both conditions.
    return wanted_ && !animating() && !blur_.isNull() && wheel_ != nullptr;
}

QPointF RouletteWheelPopUp::wheelCentre() const {
    return QPointF(rect().center()) + QPointF(0, -kWheelUpH * wh_.height());
}

QRectF RouletteWheelPopUp::faceRect() const {
    const double side = wheel_ ? wheel_->width() : kWheelSideW * wh_.width();
    const QPointF c = wheelCentre();
    // A side of 600 gives a box 666 wide and 492 high around the wheel's centre.
    return {c.x() - side / 2 * kTiltX, c.y() - side / 2 * kTiltY, side * kTiltX, side * kTiltY};
}

QRect RouletteWheelPopUp::movingRect() const {
    const double W = wh_.width();
    const QRectF wheel = faceRect();
    // The pointer: its height, and room for a frame as wide as three times that.
    const double h = kPointerHW * W;
    const QPointF at = QPointF(rect().center()) + QPointF(-kPointerLeftW * W, -kPointerAboveW * W);
    const QRectF pointer(at.x() - 1.5 * h, at.y() - h / 2, 3 * h, h);
    return (wheel | pointer).toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
}

bool RouletteWheelPopUp::paintSettled(QPainter& p, const QRegion& exposed) {
    const QRect content = contentRect().toAlignedRect() & rect();
    // Anything exposed outside the cached area needs the full render, so the caller is told before
    // a pixel is drawn.
    if (!content.contains(exposed.boundingRect())) return false;
    const double dpr = devicePixelRatioF();
    // A new capture gives blur_ another cache key, which keeps the picture of an earlier opening
    // from being reused.
    if (still_.isNull() || still_.devicePixelRatio() != dpr || stillRect_ != content ||
        stillBlurKey_ != blur_.cacheKey()) {
        // Opaque (the captured stage lies under everything), so each frame copies it.
        still_ = QImage((QSizeF(content.size()) * dpr).toSize(), QImage::Format_RGB32);
        still_.setDevicePixelRatio(dpr);
        still_.fill(Qt::black);
        QPainter q(&still_);
        // Maps the pop-up's coordinates onto the picture, whose origin is the content's top left
        // corner.
        q.translate(-content.topLeft());
        render(q, kStill);
        stillRect_ = content;
        stillBlurKey_ = blur_.cacheKey();
    }
    // Over the face's box the face is turned over the still picture in one pass, which writes
    // each pixel once; the rest is copied.
    const QRegion overFace = exposed & faceRect().toAlignedRect();
    paint::drawExposed(p, still_, exposed - overFace, content.topLeft());
    // If this declines, the part already copied does no harm: paintEvent then draws all layers
    // again from the backdrop up.
    if (!wheel_->turnFaceOnDevice(p, wheelCentre(), kTiltX, kTiltY, overFace, &still_,
                                  content.topLeft()))
        return false;
    render(p, kBallAndPointer);
    return true;
}

void RouletteWheelPopUp::resizeEvent(QResizeEvent*) {
    // A stage copy of the old size no longer covers the pop-up: the live stage shows again.
    if (!sharp_.isNull() && !coversPopUp(sharp_)) {
        sharp_ = {};
        setAttribute(Qt::WA_OpaquePaintEvent, coversStage());
    }
    if (wheel_)
        wheel_->move(int(rect().center().x() - wheel_->width() / 2.0),
                     int(rect().center().y() - wheel_->height() / 2.0));
}

void RouletteWheelPopUp::render(QPainter& p, int layers) {
    // Opening, the pop-up is opaque: the stage as it was captured goes under all of it, even
    // while the pop-up itself is still invisible.
    if (!sharp_.isNull() && (layers & kStill) && opening()) p.drawImage(QPointF(0, 0), sharp_);
    const double o = opacity();
    if (o <= 0) return;
    const double t = progress();
    const double W = wh_.width(), H = wh_.height();
    p.save();
    // The stage behind: blurred by up to 2.5 t and darkened by 0.35 t.
    if (!blur_.isNull() && (layers & kStill)) {
        p.setOpacity(o * std::clamp(t, 0.0, 1.0));
        p.drawImage(QPointF(0, 0), blur_);
    }
    p.setOpacity(o);
    if (layers & kStill)
        p.fillRect(rect(),
                   QColor(0, 0, 0, int(std::lround(255 * std::clamp(kDarkening * t, 0.0, 1.0)))));

    // The content: lifted by 35 (1 - t), scaled by 0.8 + 0.2 t, at opacity t.
    p.setOpacity(o * std::clamp(t, 0.0, 1.0));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(rect().center());
    p.translate(0, -kLift * (1 - t));
    p.scale(0.8 + 0.2 * t, 0.8 + 0.2 * t);
    const QSizeF panel(kPanelW * W, kPanelH * H);
    // Scaled to the device's pixels, so that the panel is as sharp on a scaled screen as at 1.
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize panelPx = (panel * dpr).toSize();
    if (panel_.size() != panelPx || panel_.devicePixelRatio() != dpr) {
        const QPixmap bg = loadAssetPixmap(QStringLiteral("assets/bg.png"));
        panel_ = bg.isNull() ? QImage()
                             : bg.toImage()
                                   .scaled(panelPx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        panel_.setDevicePixelRatio(dpr);
    }
    const QRectF panelRect(-panel.width() / 2, -panel.height() / 2, panel.width(), panel.height());
    if (layers & kStill) {
        if (!panel_.isNull())
            p.drawImage(panelRect.topLeft(), panel_);
        else
            p.fillRect(panelRect, QColor(0x20, 0x10, 0x30));
    }
    if (wheel_ && (layers & (kFace | kBallAndPointer))) {
        const double side = wheel_->width();
        p.save();
        p.translate(0, -kWheelUpH * H);
        const bool turned = (layers & kFace) && turnFaceApart(p, 0.8 + 0.2 * t);
        p.scale(kTiltX, kTiltY);
        p.translate(-side / 2, -side / 2);
        if ((layers & kFace) && !turned) wheel_->renderFace(p);
        if (layers & kBallAndPointer) wheel_->renderBall(p);
        p.restore();
    }
    if (pointer_ && pointer_->isValid() && (layers & kBallAndPointer)) {
        const QPixmap frame = pointer_->currentPixmap();
        const double h = kPointerHW * W;
        const double w = frame.height() > 0 ? h * frame.width() / frame.height() : h;
        p.drawPixmap(QRectF(-w / 2 - kPointerLeftW * W, -kPointerAboveW * W - h / 2, w, h), frame,
                     QRectF(frame.rect()));
    }
    p.restore();
}

bool RouletteWheelPopUp::turnFaceApart(QPainter& p, double scale) {
    const QTransform t = p.deviceTransform();
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || dpr <= 0) return false;
    const double side = wheel_->width();
    const double sx = kTiltX * scale, sy = kTiltY * scale;
    // The face's box in the device's pixels, on whole pixels so that it is copied unfiltered.
    const QPointF centre = t.map(QPointF(0, 0));
    const QSizeF half(side * sx * dpr / 2, side * sy * dpr / 2);
    QRect box = QRectF(centre - QPointF(half.width(), half.height()), half * 2)
                    .toAlignedRect()
                    .adjusted(-1, -1, 1, 1);
    // On even pixels, so that a coarsely sampled face falls in the same 2x2 blocks of the
    // device as when it is turned straight onto it.
    box.setTopLeft(QPoint(box.left() & ~1, box.top() & ~1));
    if (p.hasClipping() &&
        !p.deviceTransform().mapRect(p.clipBoundingRect()).toAlignedRect().intersects(box))
        return true;  // nothing of the face shows through the clip
    if (turned_.size() != box.size() || turned_.devicePixelRatio() != dpr) {
        turned_ = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        turned_.setDevicePixelRatio(dpr);
    }
    turned_.fill(Qt::transparent);
    {
        QPainter q(&turned_);
        const QRectF all(QPointF(0, 0), QSizeF(box.size()) / dpr);
        if (!wheel_->turnFaceOnDevice(q, (centre - box.topLeft()) / dpr, sx, sy,
                                      all.toAlignedRect()))
            return false;
    }
    p.save();
    p.resetTransform();
    // What is left of the device transform (a widget's offset, the pixel ratio) still applies.
    p.drawImage(p.deviceTransform().inverted().map(QPointF(box.topLeft())), turned_);
    p.restore();
    return true;
}

void RouletteWheelPopUp::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (settled() && paintSettled(p, e->region())) return;
    render(p);
}

}  // namespace kavra
