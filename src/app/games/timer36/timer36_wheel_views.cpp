/*
 * Draws two wheels whose position is worked out from elapsed time at each paint instead of being
 * stepped frame by frame. Both hook themselves to the controller's wheel drive when constructed,
 * and its start and stop signals go to the shared base class. In one the face turns; in the other
 * the face stays at angle 0 and the curve's angle moves a ball.
 */
#include "app/games/timer36/timer36_wheel_views.h"

#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_wheel_look.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kavra {

// --- plain wheel -------------------------------------------------------------------------------

WheelSpin::WheelSpin(Timer36Controller& controller, Timers& timers, double size, anim::Clock clock,
                     QWidget* parent)
    : Timer36WheelBase(timers, std::move(clock), parent) {
    curve_.turnMs = Timer36WheelLook::of(controller.variant()).plainTurnMs;
    curve_.pockets = timer36::kPocketCount;
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    std::function<void()> onStart;
    if (controller.variant().registersWheelStart)
        onStart = [this] {
            restAngle_ = 0;
            start();
        };
    // onStart is still empty here if the variant registers no wheel start; the stop handler is
    // passed either way.
    controller.followWheelDrive(this, std::move(onStart), [this](int position) { stop(position); });
}

// Before a start only the rest angle counts; afterwards the curve derives everything from the
// elapsed time and the stop.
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
    : Timer36WheelBase(timers, std::move(clock), parent),
      ballDiameter_(Timer36WheelLook::of(controller.variant()).ballDiameter) {
    curve_.pockets = timer36::kPocketCount;
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    std::function<void()> onStart;
    if (controller.variant().registersWheelStart) onStart = [this] { start(); };
    controller.followWheelDrive(this, std::move(onStart), [this](int position) { stop(position); });
}

double WheelSpins::angle() const {
    if (!started_) return 0;
    return curve_.angle(elapsedMs(), stopAt_, target_);
}

bool WheelSpins::settled() const {
    // Rest is judged by time, not by the ball's angle.
    return !started_ || elapsedMs() >= curve_.restsAtMs(stopAt_);
}

paint::WheelPainter::Ball WheelSpins::ball() const {
    // A width of 721 gives the point (350, 103), slightly left of the centre at 360.5.
    const double s = width();
    return {QPointF(s / 2.06, s / 7), ballDiameter_, Qt::white};
}

void WheelSpins::renderInto(QPainter& p, const QRectF& square) {
    painter_.paintFace(p, square, 0);
    paint::WheelPainter::Ball b = ball();
    // The ball is measured in widget pixels, so it scales with the square: a 300 wide widget drawn
    // into 600 gives k = 2. The max avoids dividing by a zero width.
    const double k = square.width() / std::max(1, width());
    b.restPoint *= k;
    b.diameter *= k;
    painter_.paintBall(p, square, b, angle());
}

void WheelSpins::render(QPainter& p) {
    renderInto(p, QRectF(rect()));
}

}  // namespace kavra
