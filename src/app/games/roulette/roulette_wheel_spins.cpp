#include "app/games/roulette/roulette_wheel_spins.h"

#include "app/games/roulette/roulette_log.h"
#include "app/games/roulette/roulette_look.h"
#include "app/games/roulette/roulette_tables.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "ui/anim/animation_scale.h"
#include "ui/anim/spin_curves.h"
#include "ui/image_widget.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kavra {

namespace {
constexpr double kBallDiameter = 25;
constexpr double kBallLeft = 16;  // the ball's rest place: left of the centre by this
}  // namespace

anim::LoopThenRunOut RouletteWheelSpins::wheelMotion() {
    // Ten turns anticlockwise a loop; the run-out ends at -c after -10π and a part turn.
    return {500, -20 * anim::kPi, 4000, -10 * anim::kPi, anim::kEaseOutQuartBezier};
}

anim::LoopThenRunOut RouletteWheelSpins::ballMotion() {
    // Fourteen turns clockwise a loop; the run-out ends at +c after +10π and a part turn.
    return {500, 28 * anim::kPi, 4000, 10 * anim::kPi, anim::kEaseOutQuartBezier};
}

double RouletteWheelSpins::halfAngle(int position) {
    return position * anim::kPi / roulette::kPocketCount;
}

RouletteWheelSpins::RouletteWheelSpins(RouletteWheelController& controller, Timers& timers,
                                       double side, anim::Clock clock, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      timers_(timers),
      clock_(std::move(clock)),
      painter_(loadAssetPixmap(QStringLiteral("assets/wheel_black.png"))),
      side_(side) {
    const int s = static_cast<int>(std::lround(side));
    setFixedSize(s, s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    controller_.registerWheel(
        this, [this] { startWheel(); }, [this](int p) { stopWheel(p); });
}

RouletteWheelSpins::~RouletteWheelSpins() {
    timers_.cancel(frameTimer_);
}

qint64 RouletteWheelSpins::elapsedSince(qint64 clockMs) const {
    const double scale = anim::scale();
    // Without animations every motion is over as soon as it starts.
    if (scale <= 0) return std::numeric_limits<qint32>::max();
    return static_cast<qint64>((clock_() - clockMs) / scale);
}

void RouletteWheelSpins::showEvent(QShowEvent*) {
    if (shownOnce_) return;
    shownOnce_ = true;
    startWheel();
}

void RouletteWheelSpins::reset() {
    if (!isVisible()) return;
    loopStart_.reset();
    stop_.reset();
    if (!paintedByParent_) update();
}

void RouletteWheelSpins::startWheel() {
    if (!isVisible()) return;
    reset();
    loopStart_ = clock_();
    runFrames();
}

void RouletteWheelSpins::stopWheel(int position) {
    if (stop_ || !isVisible()) return;
    if (!roulette::isWheelIndex(position)) {
        qCWarning(lcRoulette) << "wheel stop ignored: position" << position << "is not a pocket";
        return;
    }
    // Both motions stop where they are and run out from there.
    Stop s;
    s.wheelFrom = wheelAngle();
    s.ballFrom = ballAngle();
    s.at = clock_();
    s.target = halfAngle(position);
    stop_ = s;
    runFrames();
}

double RouletteWheelSpins::wheelAngle() const {
    return wheelAngleAt(0);
}

double RouletteWheelSpins::wheelAngleAt(qint64 agoMs) const {
    if (stop_) {
        const auto m = wheelMotion();
        return m.runningOut(stop_->wheelFrom, -stop_->target,
                            std::clamp<qint64>(elapsedSince(stop_->at) - agoMs, 0, m.runOutMs));
    }
    if (!loopStart_) return 0;
    // Without animations a loop shows its start.
    return anim::scale() <= 0
               ? 0
               : wheelMotion().looping(0, std::max<qint64>(0, elapsedSince(*loopStart_) - agoMs));
}

double RouletteWheelSpins::ballAngle() const {
    if (stop_) {
        const auto m = ballMotion();
        return m.runningOut(stop_->ballFrom, stop_->target,
                            std::min<qint64>(elapsedSince(stop_->at), m.runOutMs));
    }
    if (!loopStart_) return 0;
    return anim::scale() <= 0 ? 0 : ballMotion().looping(0, elapsedSince(*loopStart_));
}

bool RouletteWheelSpins::moving() const {
    if (stop_) return elapsedSince(stop_->at) < wheelMotion().runOutMs;
    return loopStart_.has_value();
}

void RouletteWheelSpins::runFrames() {
    // Painted by the pop-up, which runs the frames and repaints only what moves.
    if (paintedByParent_) return;
    update();
    if (frameTimer_ || anim::scale() <= 0) return;
    frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { onFrame(); });
}

void RouletteWheelSpins::onFrame() {
    update();
    if (!moving()) {
        timers_.cancel(frameTimer_);
        frameTimer_ = 0;
    }
}

paint::WheelPainter::Ball RouletteWheelSpins::ball() const {
    paint::WheelPainter::Ball b;
    b.restPoint = QPointF(side_ / 2 - kBallLeft, side_ / 2 - side_ / 3);
    b.diameter = kBallDiameter;
    b.colour = Qt::white;
    return b;
}

void RouletteWheelSpins::render(QPainter& p) {
    renderFace(p);
    renderBall(p);
}

void RouletteWheelSpins::renderFace(QPainter& p) {
    const QRectF square(0, 0, side_, side_);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (painter_.hasFace()) {
        painter_.paintFace(p, square, wheelAngle());
    } else {
        p.setBrush(QColor(0x30, 0x20, 0x10));
        p.setPen(Qt::NoPen);
        p.drawEllipse(square);
    }
    p.restore();
}

void RouletteWheelSpins::renderBall(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The painter turns a ball counter-clockwise for a growing angle; ours turns clockwise.
    painter_.paintBall(p, QRectF(0, 0, side_, side_), ball(), -ballAngle());
    p.restore();
}

bool RouletteWheelSpins::turnFaceOnDevice(QPainter& p, QPointF centre, double stretchX,
                                          double stretchY, const QRegion& exposed,
                                          const QImage* under, QPoint underOrigin) {
    if (!painter_.hasFace()) return false;
    paint::WheelPainter::Turn turn;
    turn.centre = centre;
    turn.diameterPx = side_;
    turn.stretchX = stretchX;
    turn.stretchY = stretchY;
    turn.angle = wheelAngle();
    // Fast enough that the rim moves more than a few pixels a frame (the whole loop and most of
    // the run-out), the eye cannot tell one sample per pixel from one per 2x2 block; the slow
    // end of the run-out, and the wheel at rest, get every pixel.
    if (moving()) {
        const double rimMoves = std::abs(turn.angle - wheelAngleAt(anim::kFrameMs)) * side_ / 2 *
                                std::max(stretchX, stretchY);
        if (rimMoves > kCoarseAbovePx) turn.sampling = paint::WheelPainter::Sampling::Coarse;
    }
    turn.under = under;
    turn.underOrigin = underOrigin;
    return painter_.turnOnDevice(p, turn, exposed);
}

void RouletteWheelSpins::paintEvent(QPaintEvent*) {
    if (paintedByParent_) return;
    QPainter p(this);
    render(p);
}

// --- timer blink -------------------------------------------------------------------------------

TimerBlinkBackground::TimerBlinkBackground(Timers& timers, QWidget* parent)
    : QWidget(parent), timers_(timers) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TimerBlinkBackground::setTick(int timerBetTime, int timerStatus) {
    timerBetTime_ = timerBetTime;
    timerStatus_ = timerStatus;
    if (blinks(timerBetTime, timerStatus))
        startBlinking();
    else
        stopBlinking();
    update();
}

void TimerBlinkBackground::startBlinking() {
    if (blinkTimer_) return;
    blinkTimer_ = timers_.every(kBlinkMs, this, [this] {
        blinkVisible_ = !blinkVisible_;
        update();
    });
}

void TimerBlinkBackground::stopBlinking() {
    timers_.cancel(blinkTimer_);
    blinkTimer_ = 0;
    blinkVisible_ = true;
}

void TimerBlinkBackground::hideEvent(QHideEvent*) {
    stopBlinking();
}

void TimerBlinkBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double W = wh_.width(), H = wh_.height();
    // The frame (0.045H x 0.165W, corners of 18, an empty margin of 11 below it) and the text
    // (12 empty below it) are each centred in the box, so the text stands inside the frame.
    // Aligned to the box's bottom instead, the frame's lower edge ran through the text.
    const QSizeF frame(std::min(RouletteLook::timerFrameW * W, double(width())),
                       RouletteLook::timerFrameH * H);
    const QRectF r((width() - frame.width()) / 2, (height() - frame.height() - 11) / 2,
                   frame.width(), frame.height());
    if (blinkVisible_ && blinks(timerBetTime_, timerStatus_)) {
        p.setPen(QPen(QColor(Qt::yellow), 5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 18, 18);
    }
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(std::max(8, int(std::lround(RouletteLook::timerTextW * W))));
    p.setFont(f);
    p.setPen(Qt::white);
    const double textH = QFontMetricsF(f).height();
    const QRectF text(0, (height() - textH - 12) / 2, width(), textH);
    p.drawText(text, Qt::AlignCenter,
               QStringLiteral("Time Left: ") + QString::number(timerBetTime_));
}

}  // namespace kavra
