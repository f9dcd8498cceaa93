#pragma once

#include "platform/timers.h"
#include "ui/anim/frame_clock.h"
#include "ui/anim/spin_curves.h"
#include "ui/paint/wheel_painter.h"

#include <QWidget>
#include <optional>

namespace kavra {

class Timer36Controller;
struct Timer36Variant;

// How the two variants' wheels differ.
struct Timer36WheelLook {
    int plainTurnMs = 2000;
    double ballDiameter = 15;
    double ballWheelW = 0.23;  // of W
    double stageW = 0.235;     // of W
    double stageH = 0.55;      // of H
    bool stageRed = false;
    bool extraBallWheelMatrix = true;
    double frontPictureW = 0.05;  // "thudi" height, of W
    double frontPictureAboveW = 0.032;
    bool hidesWinningNumber = true;  // while hideValue is set

    static const Timer36WheelLook& of(const Timer36Variant& variant);
};

// Shared by both wheel views: the time since the spin started, the stop that arrived and when,
// and a frame timer that runs only while the wheel moves.
class Timer36WheelBase : public QWidget {
    Q_OBJECT
public:
    Timer36WheelBase(Timer36Controller& controller, Timers& timers, anim::Clock clock,
                     QWidget* parent);
    ~Timer36WheelBase() override;

    void start();
    // Records the stop; a position outside the wheel is ignored with a diagnostic.
    void stop(int position);

    bool spinning() const { return started_.has_value(); }
    std::optional<qint64> stopAtMs() const { return stopAt_; }
    int target() const { return target_; }
    // Milliseconds since the start, at the animation speed.
    qint64 elapsedMs() const;
    // The angle the view draws now.
    virtual double angle() const = 0;
    bool moving() const;

    // Paints the view as it stands into a painter at the view's size.
    virtual void render(QPainter& p) = 0;

signals:
    // A new frame of the spin is due (also for views that draw this wheel themselves).
    void frame();

protected:
    void paintEvent(QPaintEvent*) override;
    virtual bool settled() const = 0;  // the spin has come to rest
    void onFrame();

    Timer36Controller& controller_;
    Timers& timers_;
    anim::Clock clock_;
    paint::WheelPainter painter_;
    std::optional<qint64> started_;  // clock time of the start
    std::optional<qint64> stopAt_;   // ms after the start
    int target_ = 0;
    TimerId frameTimer_ = 0;
};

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

// The stage under the ball wheel: a disc that turns without end, tilted like a table, with the
// picture in front of it. It repaints itself only about as often as its slow turn shows.
class Timer36WheelStage : public QWidget {
    Q_OBJECT
public:
    Timer36WheelStage(Timer36Controller& controller, Timers& timers, QSizeF stageSize,
                      double wheelSize, anim::Clock clock = anim::steadyClock(),
                      QWidget* parent = nullptr);

    WheelSpins& ballWheel() { return *wheel_; }
    double stageAngle() const;
    void render(QPainter& p);

protected:
    void paintEvent(QPaintEvent*) override;
    // The endless turn repaints only while the stage is on screen.
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    Timers& timers_;
    TimerId frameTimer_ = 0;
    QSizeF stageSize_;
    double wheelSize_;
    const Timer36WheelLook& look_;
    anim::Clock clock_;
    qint64 born_;
    anim::EndlessTurn turn_;
    WheelSpins* wheel_;  // child, hidden: the stage draws it through its own tilt
    QPixmap front_;
};

}  // namespace kavra
