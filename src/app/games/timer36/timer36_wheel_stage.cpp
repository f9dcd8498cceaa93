#include "app/games/timer36/timer36_wheel_stage.h"

#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_projection.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"
#include "ui/paint/layer_cache.h"
#include "ui/paint/projection.h"
#include "ui/screen_metrics.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kavra {

namespace {
// How far the rim of the turning disc moves between two repaints, in pixels: the turn is slow
// (a full turn about every 17.6 s), so a repaint for every frame of the display would mostly
// repaint the same picture.
constexpr double kTurnStepPx = 4.0;
// The perspective counts in pixels; it is this on a 1920 pixel wide window and scales with the
// window, so that the tilted stage has the same shape, and its front picture the same place
// under the disc, at every size (as the board's projection does).
constexpr double kPerspective = 0.0005, kTiltX = -1.15, kTiltY = 0.015;
}  // namespace

Timer36WheelStage::Timer36WheelStage(Timer36Controller& controller, Timers& timers,
                                     QSizeF stageSize, double wheelSize, anim::Clock clock,
                                     QWidget* parent)
    : QWidget(parent),
      timers_(timers),
      stageSize_(stageSize),
      wheelSize_(wheelSize),
      look_(Timer36WheelLook::of(controller.variant())),
      perspective_(stageSize.width() > 0
                       ? kPerspective * kTimer36BoardReferenceW * look_.stageW / stageSize.width()
                       : kPerspective),
      clock_(clock),
      born_(clock()),
      wheel_(new WheelSpins(controller, timers, wheelSize, clock, this)),
      front_(loadAssetPixmap(QString::fromLatin1(timer36::kFrontPicture))),
      disc_(loadAssetPixmap(QString::fromLatin1(timer36::kWheelPicture))) {
    wheel_->hide();
    // The widget holds the stage's box and wherever the tilted disc reaches beyond it.
    const QRectF box(QPointF(0, 0), stageSize_);
    QPolygonF rim;
    for (int i = 0; i < 360; ++i) {
        const double a = i * 2 * M_PI / 360;
        rim << box.center() + QPointF(std::cos(a), std::sin(a)) * discRadius();
    }
    paint::Projection::Chain chain(box.center());
    chain.tilt(perspective_, kTiltX, kTiltY);
    const QRectF disc = paint::planeTransform(chain.matrix()).map(rim).boundingRect();
    const QRectF all = box.united(disc);
    origin_ = -all.topLeft();
    setFixedSize(all.size().toSize() + QSize(1, 1));
    discRect_ = disc.translated(origin_).toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
    const double speed = turn_.radiansPerPeriod / static_cast<double>(turn_.periodMs);  // per ms
    // A whole number of frames, so that the check runs only when a step is due.
    const double stepFrames = kTurnStepPx / discRadius() / speed / anim::kFrameMs;
    stepMs_ = anim::kFrameMs * std::max(1, static_cast<int>(std::lround(stepFrames)));
    connect(wheel_, &WheelSpins::frame, this, [this] { update(discRect_); });
}

void Timer36WheelStage::setUnderlay(Underlay underlay) {
    underlay_ = std::move(underlay);
    // With the table painted from the cache the stage covers its whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent, static_cast<bool>(underlay_));
    invalidateUnderlay();
}

void Timer36WheelStage::showEvent(QShowEvent*) {
    // The stage turns for the whole visit; as a widget of its own it repaints only its
    // rectangle.
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
    // The check runs on the frames' beat, every step's number of frames, so that a turn step
    // and a frame of the spinning wheel (or any other animation) repaint together; the disc is
    // repainted only once it has turned by a step.
    if (anim::scale() > 0) frameTimer_ = timers_.every(stepMs_, this, [this] { onTurnStep(); });
}

void Timer36WheelStage::hideEvent(QHideEvent*) {
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
}

void Timer36WheelStage::onTurnStep() {
    if (anim::scale() <= 0) return;
    const qint64 step = turnedMs() / stepMs_;
    if (step == shownStep_) return;
    shownStep_ = step;
    update(discRect_);
}

qint64 Timer36WheelStage::turnedMs() const {
    if (anim::scale() <= 0) return 0;
    return static_cast<qint64>((clock_() - born_) / anim::scale());
}

double Timer36WheelStage::stageAngle() const {
    if (anim::scale() <= 0) return 0;
    return turn_.angle(turnedMs());
}

double Timer36WheelStage::discRadius() const {
    // A stage filled with a colour of its own (red) shows round the wheel: its disc spans the
    // stage's height. Otherwise the disc is the box's inscribed circle, a thin rim round the
    // wheel.
    const double a = stageSize_.width(), b = stageSize_.height();
    return (look_.stageRed ? std::max(a, b) : std::min(a, b)) / 2;
}

QTransform Timer36WheelStage::tiltTransform(double angle) const {
    paint::Projection::Chain chain(QRectF(origin_, stageSize_).center());
    chain.rotateZ(angle).tilt(perspective_, kTiltX, kTiltY);
    return paint::planeTransform(chain.matrix());
}

void Timer36WheelStage::buildDiscView(double dpr) {
    paint::TurningDisc::View view;
    view.sizePx = (QSizeF(discRect_.size()) * dpr).toSize();
    view.dpr = dpr;
    view.radius = discRadius();
    view.faceDiameter = wheelSize_;
    view.fill = look_.stageRed ? QColor(Qt::red) : QColor(0x1B, 0x1B, 0x2F);
    const QTransform inverse = tiltTransform(0).inverted();
    const QPointF centre = QRectF(origin_, stageSize_).center();
    const QPointF corner = discRect_.topLeft();
    view.toDisc = [inverse, centre, corner, dpr](QPointF px) {
        return inverse.map(QPointF(corner.x() + px.x() / dpr, corner.y() + px.y() / dpr)) - centre;
    };
    disc_.setView(view);
    discDpr_ = dpr;
}

void Timer36WheelStage::paintDisc(QPainter& p, double angle) {
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (!disc_.hasView() || discDpr_ != dpr) buildDiscView(dpr);
    // Over the cached underlay the disc comes laid on its pixels, an opaque copy; without it
    // the disc is a translucent picture blended over what the painter holds.
    QPoint underAt;
    const QImage* under = underDisc(dpr, &underAt);
    p.drawImage(QPointF(discRect_.topLeft()),
                disc_.seenTurned(angle, under, underAt, under != nullptr ? underlayBuilds_ : 0));
}

const QImage* Timer36WheelStage::underDisc(double dpr, QPoint* at) const {
    if (!underlay_ || !underlayValid_ || underlayImage_.devicePixelRatio() != dpr ||
        underlayImage_.format() != QImage::Format_RGB32)
        return nullptr;
    // Where the painter puts the disc's picture: its box's corner, rounded to a device pixel.
    *at = QPoint(static_cast<int>(std::lround(discRect_.left() * dpr)),
                 static_cast<int>(std::lround(discRect_.top() * dpr)));
    if (!underlayImage_.rect().contains(QRect(*at, (QSizeF(discRect_.size()) * dpr).toSize())))
        return nullptr;
    return &underlayImage_;
}

void Timer36WheelStage::paintDiscDirect(QPainter& p, double angle) {
    const QRectF box(origin_, stageSize_);
    const QPointF c = box.center();
    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setTransform(tiltTransform(angle), true);
    p.setPen(Qt::NoPen);
    p.setBrush(look_.stageRed ? QColor(Qt::red) : QColor(0x1B, 0x1B, 0x2F));
    p.drawEllipse(c, discRadius(), discRadius());
    paint::WheelPainter face(loadAssetPixmap(QString::fromLatin1(timer36::kWheelPicture)));
    face.paintFace(
        p, QRectF(c.x() - wheelSize_ / 2, c.y() - wheelSize_ / 2, wheelSize_, wheelSize_), 0);
    p.restore();
}

QRectF Timer36WheelStage::frontRect() const {
    if (front_.isNull()) return {};
    const QRectF box(origin_, stageSize_);
    const double W = screenMetrics().width > 0 ? screenMetrics().width : box.width() / look_.stageW;
    const double h = W * look_.frontPictureW;
    const double w = h * front_.width() / std::max(1, front_.height());
    return QRectF(box.center().x() - w / 2, box.bottom() - W * look_.frontPictureAboveW - h, w, h);
}

void Timer36WheelStage::render(QPainter& p) {
    const QRectF box(origin_, stageSize_);
    const QPointF c = box.center();
    const double angle = stageAngle();

    if (remapped_)
        paintDisc(p, angle);
    else
        paintDiscDirect(p, angle);

    // The ball runs on the wheel, which turns with the stage. (The ball wheel's own matrix has
    // entries only in its z column, so on the flat wheel it changes nothing.)
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(tiltTransform(angle), true);
    const QRectF square(c.x() - wheelSize_ / 2, c.y() - wheelSize_ / 2, wheelSize_, wheelSize_);
    paint::WheelPainter::Ball b = wheel_->ball();
    const double k = square.width() / std::max(1, wheel_->width());
    b.restPoint *= k;
    b.diameter *= k;
    paint::WheelPainter().paintBall(p, square, b, wheel_->angle());
    p.restore();

    // The front picture stands upright before the stage.
    if (!front_.isNull()) {
        const QRectF at = frontRect();
        const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const QSize px = (at.size() * dpr).toSize();
        if (frontScaled_.size() != px || frontScaled_.devicePixelRatio() != dpr) {
            frontScaled_ = front_.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            frontScaled_.setDevicePixelRatio(dpr);
        }
        p.drawPixmap(at.topLeft(), frontScaled_);
    }
}

void Timer36WheelStage::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (underlay_) {
        const double dpr = devicePixelRatioF();
        if (!underlayValid_ || underlayImage_.size() != (QSizeF(size()) * dpr).toSize()) {
            underlayImage_ = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_RGB32);
            underlayImage_.setDevicePixelRatio(dpr);
            underlayImage_.fill(Qt::black);
            {
                QPainter q(&underlayImage_);
                underlay_(q, rect());
            }
            underlayValid_ = true;
            ++underlayBuilds_;
        }
        QPoint at;
        // The disc's picture carries the underlay in its box.
        const bool discCarriesIt = remapped_ && underDisc(dpr, &at) != nullptr;
        paint::drawExposed(p, underlayImage_,
                           discCarriesIt ? e->region() - discRect_ : e->region());
    }
    render(p);
}

}  // namespace kavra
