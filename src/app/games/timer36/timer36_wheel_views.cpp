#include "app/games/timer36/timer36_wheel_views.h"

#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_log.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"
#include "ui/paint/projection.h"
#include "ui/screen_metrics.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace kavra {

namespace {
const char* kWheelPicture = "assets/timer_36/wheel.png";
const char* kFrontPicture = "assets/timer_36/thudi.png";
}  // namespace

const Timer36WheelLook& Timer36WheelLook::of(const Timer36Variant& variant) {
    static const Timer36WheelLook divi;
    static const Timer36WheelLook zevar = [] {
        Timer36WheelLook l;
        l.plainTurnMs = 1500;
        l.ballDiameter = 10;
        l.ballWheelW = 0.29;
        l.stageW = 0.29;
        l.stageRed = true;
        l.extraBallWheelMatrix = false;
        l.frontPictureW = 0.065;
        l.frontPictureAboveW = 0.035;
        l.hidesWinningNumber = false;
        return l;
    }();
    return variant.owner == TimerOwner::Zevar36 ? zevar : divi;
}

// --- shared ------------------------------------------------------------------------------------

Timer36WheelBase::Timer36WheelBase(Timer36Controller& controller, Timers& timers, anim::Clock clock,
                                   QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      timers_(timers),
      clock_(std::move(clock)),
      painter_(loadAssetPixmap(QString::fromLatin1(kWheelPicture))) {}

Timer36WheelBase::~Timer36WheelBase() {
    timers_.cancel(frameTimer_);
}

qint64 Timer36WheelBase::elapsedMs() const {
    if (!started_) return 0;
    const double scale = anim::scale();
    // Without animations a spin is over as soon as it starts.
    if (scale <= 0) return std::numeric_limits<qint32>::max();
    return static_cast<qint64>((clock_() - *started_) / scale);
}

void Timer36WheelBase::start() {
    started_ = clock_();
    stopAt_.reset();
    target_ = 0;
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
    if (anim::scale() > 0) frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { onFrame(); });
    update();
    emit frame();
}

void Timer36WheelBase::stop(int position) {
    if (!timer36::isWheelIndex(position)) {
        qCWarning(lcTimer36) << "wheel stop ignored: position" << position << "is not a pocket";
        return;
    }
    target_ = position;
    // Only the first stop of a spin counts, at the moment it arrived.
    // Without animations the spin is over at once, so the stop counts from its start.
    if (started_ && !stopAt_) stopAt_ = anim::scale() > 0 ? std::max<qint64>(0, elapsedMs()) : 0;
    update();
    emit frame();
}

bool Timer36WheelBase::moving() const {
    return started_ && !settled();
}

void Timer36WheelBase::onFrame() {
    update();
    emit frame();
    if (settled()) {
        timers_.cancel(frameTimer_);
        frameTimer_ = 0;
    }
}

void Timer36WheelBase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    render(p);
}

// --- plain wheel -------------------------------------------------------------------------------

WheelSpin::WheelSpin(Timer36Controller& controller, Timers& timers, double size, anim::Clock clock,
                     QWidget* parent)
    : Timer36WheelBase(controller, timers, std::move(clock), parent) {
    curve_.turnMs = Timer36WheelLook::of(controller.variant()).plainTurnMs;
    curve_.pockets = timer36::kPocketCount;
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    if (controller.variant().registersWheelStart)
        connect(&controller, &Timer36Controller::wheelStartRequested, this, [this] {
            restAngle_ = 0;
            start();
        });
    connect(&controller, &Timer36Controller::wheelStopRequested, this,
            [this](int position) { stop(position); });
}

anim::PlainSpin::State WheelSpin::state() const {
    if (!started_) {
        anim::PlainSpin::State idle;
        idle.restAngle = restAngle_;
        return idle;
    }
    return curve_.at(elapsedMs(), stopAt_, target_);
}

bool WheelSpin::settled() const {
    return !started_ || state().atRest;
}

void WheelSpin::render(QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.paintFace(p, QRectF(rect()), angle());
}

// --- ball wheel --------------------------------------------------------------------------------

WheelSpins::WheelSpins(Timer36Controller& controller, Timers& timers, double size,
                       anim::Clock clock, QWidget* parent)
    : Timer36WheelBase(controller, timers, std::move(clock), parent),
      ballDiameter_(Timer36WheelLook::of(controller.variant()).ballDiameter) {
    curve_.pockets = timer36::kPocketCount;
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    if (controller.variant().registersWheelStart)
        connect(&controller, &Timer36Controller::ballWheelStartRequested, this,
                [this] { start(); });
    connect(&controller, &Timer36Controller::ballWheelStopRequested, this,
            [this](int position) { stop(position); });
}

double WheelSpins::angle() const {
    if (!started_) return 0;
    return curve_.angle(elapsedMs(), stopAt_, target_);
}

bool WheelSpins::settled() const {
    return !started_ || elapsedMs() >= curve_.restsAtMs();
}

paint::WheelPainter::Ball WheelSpins::ball() const {
    const double s = width();
    return {QPointF(s / 2.06, s / 7), ballDiameter_, Qt::white};
}

void WheelSpins::renderInto(QPainter& p, const QRectF& square) {
    painter_.paintFace(p, square, 0);
    paint::WheelPainter::Ball b = ball();
    const double k = square.width() / std::max(1, width());
    b.restPoint *= k;
    b.diameter *= k;
    painter_.paintBall(p, square, b, angle());
}

void WheelSpins::render(QPainter& p) {
    renderInto(p, QRectF(rect()));
}

// --- stage -------------------------------------------------------------------------------------

Timer36WheelStage::Timer36WheelStage(Timer36Controller& controller, Timers& timers,
                                     QSizeF stageSize, double wheelSize, anim::Clock clock,
                                     QWidget* parent)
    : QWidget(parent),
      timers_(timers),
      stageSize_(stageSize),
      wheelSize_(wheelSize),
      look_(Timer36WheelLook::of(controller.variant())),
      clock_(clock),
      born_(clock()),
      wheel_(new WheelSpins(controller, timers, wheelSize, clock, this)),
      front_(loadAssetPixmap(QString::fromLatin1(kFrontPicture))) {
    wheel_->hide();
    setFixedSize(stageSize.toSize());
    connect(wheel_, &WheelSpins::frame, this, qOverload<>(&QWidget::update));
}

void Timer36WheelStage::showEvent(QShowEvent*) {
    // The stage turns for the whole visit; as a widget of its own it repaints only its
    // rectangle.
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
    if (anim::scale() > 0) frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { update(); });
}

void Timer36WheelStage::hideEvent(QHideEvent*) {
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
}

double Timer36WheelStage::stageAngle() const {
    if (anim::scale() <= 0) return 0;
    return turn_.angle(static_cast<qint64>((clock_() - born_) / anim::scale()));
}

void Timer36WheelStage::render(QPainter& p) {
    const QRectF box(QPointF(0, 0), stageSize_);
    const QPointF c = box.center();
    const double disc = std::min(box.width(), box.height());
    const double W = screenMetrics().width > 0 ? screenMetrics().width : box.width() / look_.stageW;

    // The tilt of the whole stage, and its slow turn under the wheel.
    paint::Projection::Chain chain(c);
    chain.rotateZ(stageAngle()).tilt(0.0005, -1.15, 0.015);
    const QTransform stage = paint::planeTransform(chain.matrix());

    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setTransform(stage, true);
    p.setPen(Qt::NoPen);
    p.setBrush(look_.stageRed ? QColor(Qt::red) : QColor(0x1B, 0x1B, 0x2F));
    p.drawEllipse(c, disc / 2, disc / 2);
    if (look_.extraBallWheelMatrix) {
        // The ball wheel's own matrix has entries only in its z column (perspective and
        // shifts by depth), so on the flat wheel it changes nothing; it is kept in the chain
        // for fidelity with the stage's design.
        QMatrix4x4 extra;
        extra(3, 2) = 0.001f;
        extra(0, 2) = 0.005f;
        extra(1, 2) = 0.005f;
        p.setTransform(paint::planeTransform(extra), true);
    }
    const QRectF square(c.x() - wheelSize_ / 2, c.y() - wheelSize_ / 2, wheelSize_, wheelSize_);
    wheel_->renderInto(p, square);
    p.restore();

    // The front picture stands upright before the stage.
    if (!front_.isNull()) {
        const double h = W * look_.frontPictureW;
        const double w = h * front_.width() / std::max(1, front_.height());
        const QRectF at(c.x() - w / 2, box.bottom() - W * look_.frontPictureAboveW - h, w, h);
        p.drawPixmap(at, front_, QRectF(front_.rect()));
    }
}

void Timer36WheelStage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    render(p);
}

}  // namespace kavra
