#include "app/games/zozerozid/zozerozid_wheel.h"

#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_log.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"
#include "ui/paint/layer_cache.h"

#include <QGraphicsEffect>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <limits>

namespace kavra {

namespace {
// Bands of the frame region: a few dozen leave little of the corners in, and keep the region a
// handful of rectangles for each widget that overlaps it.
constexpr int kFrameBands = 24;
}  // namespace

ZozErozidWheel::ZozErozidWheel(ZozErozidController& controller, Timers& timers, double diameter,
                               anim::Clock clock, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      timers_(timers),
      clock_(std::move(clock)),
      diameter_(diameter),
      painter_(loadAssetPixmap(QString::fromLatin1(kPicture))) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(static_cast<int>(std::lround(diameter * kStretchX)),
                 static_cast<int>(std::lround(diameter * kStretchY)));
    // The face fills the box's inscribed ellipse (its outermost ring is left out when turned).
    frameRegion_ = paint::WheelPainter::ellipseCover(QRectF(rect()), kFrameBands) & rect();
    controller.registerWheel(
        this, [this] { startWheel(); }, [this](int index) { stopWheel(index); });
}

ZozErozidWheel::~ZozErozidWheel() {
    timers_.cancel(frameTimer_);
}

qint64 ZozErozidWheel::elapsedMs() const {
    if (!started_) return 0;
    const double scale = anim::scale();
    // Without animations a spin is over as soon as its stop is known.
    if (scale <= 0) return std::numeric_limits<qint32>::max();
    // Dividing by the scale stretches or shortens the whole spin: 1500 ms on the clock count as
    // 3000 at scale 0.5 and as 750 at scale 2.
    return static_cast<qint64>((clock_() - *started_) / scale);
}

anim::PlainSpin::State ZozErozidWheel::state() const {
    if (!started_) return {};
    // Without animations the free turns stand still at the start until a stop arrives.
    if (anim::scale() <= 0 && !stopAt_) return {};
    return curve_.at(elapsedMs(), stopAt_, target_);
}

bool ZozErozidWheel::spinning() const {
    return started_.has_value() && !state().atRest;
}

void ZozErozidWheel::startWheel() {
    // A start during a spin begins afresh: the earlier stop and target are dropped, so the new
    // spin turns freely until its own stop arrives.
    started_ = clock_();
    stopAt_.reset();
    target_ = 0;
    pendingIdleStop_.reset();
    startFrames();
    update();
}

void ZozErozidWheel::stopWheel(int index) {
    int target = index;
    if (!ZozErozidSpin::isSector(index)) {
        qCWarning(lcZoz) << "wheel stop: sector" << index
                         << "is not on the wheel; the spin comes to rest unturned";
        target = 0;
    }
    if (!spinning()) {
        // Idle: only recorded, and the next start forgets it.
        pendingIdleStop_ = target;
        return;
    }
    if (stopAt_) return;  // the first stop of a spin counts
    target_ = target;
    // Kept in the scaled time of elapsedMs, as the curve compares the two: a stop 2000 ms after
    // the start at scale 2 is stored as 1000. Without animations it is 0, which the huge elapsed
    // time is far beyond.
    stopAt_ = anim::scale() > 0 ? std::max<qint64>(0, elapsedMs()) : 0;
    update();
}

void ZozErozidWheel::startFrames() {
    // Cancelled first so that a restart or a repeated show never leaves two timers running.
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
    if (anim::scale() > 0 && isVisible())
        frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { onFrame(); });
}

QRegion ZozErozidWheel::frameUpdateRegion() const {
    QRegion region = frameRegion_;
    for (const Cover& c : covers_) {
        QWidget* w = c.widget;
        // A cover counts only as it is drawn now: shown, over the wheel, unaltered.
        if (w == nullptr || !w->isVisible() || w->parentWidget() != parentWidget() ||
            w->graphicsEffect() != nullptr || !c.opaqueArea)
            continue;
        region -= c.opaqueArea().translated(w->pos() - pos());
    }
    return region;
}

void ZozErozidWheel::onFrame() {
    update(frameUpdateRegion());
    emit frame();
    if (!spinning()) {
        timers_.cancel(frameTimer_);
        frameTimer_ = 0;
    }
}

void ZozErozidWheel::showEvent(QShowEvent*) {
    // A spin that ended while the wheel was hidden needs no timer; one still going resumes where
    // the clock now puts it.
    if (spinning()) startFrames();
}

void ZozErozidWheel::hideEvent(QHideEvent*) {
    // A covered or closed screen costs no frames; the spin's time runs on regardless.
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
}

void ZozErozidWheel::setUnderlay(QWidget* below) {
    below_ = below;
    under_ = QImage();
    // Matches no state that drawRest stores, so the next resting paint rebuilds its picture on the
    // new background.
    frameUnder_ = -1;
    // Qt then skips painting what lies behind, so the wheel has to fill its whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent, below != nullptr);
    update();
}

const QImage* ZozErozidWheel::underlay() {
    if (!below_) return nullptr;
    // mapFrom needs the wheel's parent to be an ancestor of the background widget.
    const QRect from(below_->mapFrom(parentWidget(), pos()), size());
    // The background is laid out to its own size, so a new size of it changes the picture too.
    if (under_.isNull() || underFrom_ != from || underBelowSize_ != below_->size() ||
        under_.devicePixelRatio() != devicePixelRatioF()) {
        under_ = below_->grab(from).toImage().convertToFormat(QImage::Format_RGB32);
        underFrom_ = from;
        underBelowSize_ = below_->size();
        ++underGrabs_;
    }
    return &under_;
}

paint::WheelPainter::Turn ZozErozidWheel::turn(QPointF centre, double scale) const {
    paint::WheelPainter::Turn t;
    t.centre = centre;
    t.diameterPx = diameter_ * scale;
    t.stretchX = kStretchX;
    t.stretchY = kStretchY;
    const anim::PlainSpin::State now = state();
    t.angle = now.angle();
    // Fast enough that the rim moves more than a few pixels a frame, the eye cannot tell one
    // sample per pixel from one per 2x2 block; the slow end of the run-out gets every pixel.
    const qint64 ms = elapsedMs();
    if (ms >= anim::kFrameMs && !now.atRest) {
        // The rim's path is the angle step times the radius: a step of 0.04 at a diameter of 500
        // is 10 pixels, then widened by the horizontal stretch. The first frame has nothing to
        // compare with and keeps full sampling.
        const double before = curve_.angle(ms - anim::kFrameMs, stopAt_, target_);
        const double rimMoves = std::abs(t.angle - before) * t.diameterPx / 2 * kStretchX;
        if (rimMoves > kCoarseAbovePx) t.sampling = paint::WheelPainter::Sampling::Coarse;
    }
    return t;
}

void ZozErozidWheel::drawRest() {
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    const double a = angle();
    const QImage* under = underlay();
    // The picture is reused while size, pixel ratio, angle and background grab are unchanged.
    if (frame_.size() == device && frame_.devicePixelRatio() == dpr && restAngle_ == a &&
        frameUnder_ == (under ? underGrabs_ : 0))
        return;
    if (under != nullptr) {
        // Opaque: the background and the face in one picture, copied without blending.
        frame_ = under->copy();
    } else {
        if (frame_.size() != device || frame_.format() != QImage::Format_ARGB32_Premultiplied)
            frame_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
        frame_.fill(Qt::transparent);
    }
    // Set before the painter opens, so that the drawing below can use widget coordinates on an
    // image in device pixels.
    frame_.setDevicePixelRatio(dpr);
    frameUnder_ = under ? underGrabs_ : 0;
    QPainter p(&frame_);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    // Stretching about the centre needs this order: move the origin there, scale, then step back
    // by half the unstretched diameter.
    p.translate(area.center());
    p.scale(kStretchX, kStretchY);
    p.translate(-diameter_ / 2, -diameter_ / 2);
    painter_.paintFace(p, QRectF(0, 0, diameter_, diameter_), a, true);
    restAngle_ = a;
}

void ZozErozidWheel::turnThroughFrame(QPainter& p, const QRegion& exposed) {
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (frame_.size() != device || frame_.format() != QImage::Format_ARGB32_Premultiplied)
        frame_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(dpr);
    frame_.fill(Qt::transparent);
    // frame_ now holds a moving picture; forgetting the angle makes drawRest redraw it even if the
    // wheel stops at the angle cached before.
    restAngle_.reset();
    const QRect all(QPoint(0, 0), device);
    // The turn is written straight into image pixels, so centre and diameter are in device units:
    // a diameter of 400 at ratio 2 becomes 800.
    paint::WheelPainter::Turn t = turn(QRectF(all).center(), dpr);
    t.under = underlay();
    painter_.turnInto(frame_, t, QRegion(all));
    paint::drawExposed(p, frame_, exposed);
}

void ZozErozidWheel::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (!spinning()) {
        drawRest();
        paint::drawExposed(p, frame_, e->region());
        return;
    }
    paint::WheelPainter::Turn t = turn(QRectF(rect()).center(), 1.0);
    t.under = underlay();
    // Drawing on the painter's own device comes first; when that reports false, the frame is
    // turned in memory and copied.
    if (!painter_.turnOnDevice(p, t, e->region())) turnThroughFrame(p, e->region());
}

}  // namespace kavra
