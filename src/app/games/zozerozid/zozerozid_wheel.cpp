#include "app/games/zozerozid/zozerozid_wheel.h"

#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_log.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <limits>

namespace kavra {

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
    QPointer<ZozErozidWheel> self(this);
    controller.funStartWheel = [self] {
        if (self) self->startWheel();
    };
    controller.funStopWheel = [self](int index) {
        if (self) self->stopWheel(index);
    };
}

ZozErozidWheel::~ZozErozidWheel() {
    timers_.cancel(frameTimer_);
}

qint64 ZozErozidWheel::elapsedMs() const {
    if (!started_) return 0;
    const double scale = anim::scale();
    // Without animations a spin is over as soon as its stop is known.
    if (scale <= 0) return std::numeric_limits<qint32>::max();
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
    stopAt_ = anim::scale() > 0 ? std::max<qint64>(0, elapsedMs()) : 0;
    update();
}

void ZozErozidWheel::startFrames() {
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
    if (anim::scale() > 0 && isVisible())
        frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { onFrame(); });
}

void ZozErozidWheel::onFrame() {
    update();
    emit frame();
    if (!spinning()) {
        timers_.cancel(frameTimer_);
        frameTimer_ = 0;
    }
}

void ZozErozidWheel::showEvent(QShowEvent*) {
    if (spinning()) startFrames();
}

void ZozErozidWheel::hideEvent(QHideEvent*) {
    // A covered or closed screen costs no frames; the spin's time runs on regardless.
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
}

void ZozErozidWheel::render(QPainter& p) {
    const QRectF area(rect());
    p.save();
    p.translate(area.center());
    p.scale(kStretchX, kStretchY);
    p.translate(-diameter_ / 2, -diameter_ / 2);
    const QRectF square(0, 0, diameter_, diameter_);
    // Smooth sampling at rest; while the face turns the motion hides the cheaper sampling.
    painter_.paintFace(p, square, angle(), !spinning());
    p.restore();
}

void ZozErozidWheel::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (spinning()) {
        rest_ = QPixmap();
        render(p);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (rest_.isNull() || rest_.size() != device || restAngle_ != angle()) {
        rest_ = QPixmap(device);
        rest_.setDevicePixelRatio(dpr);
        rest_.fill(Qt::transparent);
        restAngle_ = angle();
        QPainter face(&rest_);
        face.setRenderHint(QPainter::Antialiasing);
        render(face);
    }
    const QRect r = e->rect();
    p.drawPixmap(QRectF(r), rest_, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

}  // namespace kavra
