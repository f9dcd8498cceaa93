#pragma once

#include "app/games/timer36/timer36_wheel_base.h"
#include "ui/anim/spin_curves.h"

namespace kavra {

class Timer36Controller;

// The plain wheel (the result box's): turns once per turn until the stop, then runs out so the
// winning pocket comes to rest at the top.
class WheelSpin : public Timer36WheelBase {
    Q_OBJECT
public:
    WheelSpin(Timer36Controller& controller, Timers& timers, double size,
              anim::Clock clock = anim::steadyClock(), QWidget* parent = nullptr);

    anim::PlainSpin curve() const { return curve_; }
    anim::PlainSpin::State state() const;
    double angle() const override { return state().angle(); }
    void render(QPainter& p) override;
    // The face turned as `turn` says, written straight into p's pixels within `exposed` (see
    // WheelPainter::turnOnDevice); false, drawing nothing, where p cannot take it.
    bool turnOnDevice(QPainter& p, const paint::WheelPainter::Turn& turn, const QRegion& exposed) {
        return painter_.turnOnDevice(p, turn, exposed);
    }

protected:
    bool settled() const override;

private:
    anim::PlainSpin curve_;
    double restAngle_ = 0;  // where the last spin left the wheel
};

// The ball wheel: the face stands still and the ball runs free, then slows down into the
// winning pocket.
class WheelSpins : public Timer36WheelBase {
    Q_OBJECT
public:
    WheelSpins(Timer36Controller& controller, Timers& timers, double size,
               anim::Clock clock = anim::steadyClock(), QWidget* parent = nullptr);

    anim::BallSpin curve() const { return curve_; }
    double angle() const override;
    paint::WheelPainter::Ball ball() const;
    void render(QPainter& p) override;
    // The face and ball in a square (for the stage, which draws them through its tilt).
    void renderInto(QPainter& p, const QRectF& square);

protected:
    bool settled() const override;

private:
    anim::BallSpin curve_;
    double ballDiameter_;
};

}  // namespace kavra
