#pragma once

#include "platform/timers.h"
#include "ui/anim/frame_clock.h"
#include "ui/anim/loop_run_out.h"
#include "ui/paint/wheel_painter.h"

#include <QWidget>
#include <optional>

namespace kavra {

class RouletteWheelController;

// The wheel and its ball in the roulette's pop-up. It registers itself with the controller when
// made and spins without end from its first showing; a stop runs both out in four seconds so
// that the ball rests over the winning pocket. Angles are radians, clockwise positive. The
// angles are read from the clock at paint time; a frame timer runs only while something moves.
class RouletteWheelSpins : public QWidget {
    Q_OBJECT
public:
    RouletteWheelSpins(RouletteWheelController& controller, Timers& timers, double side,
                       anim::Clock clock = anim::steadyClock(), QWidget* parent = nullptr);
    ~RouletteWheelSpins() override;

    static anim::LoopThenRunOut wheelMotion();
    static anim::LoopThenRunOut ballMotion();
    // c for a wheel position: half a pocket of the 38 per position.
    static double halfAngle(int position);

    void startWheel();
    // Ignored when the view is off screen, after a first stop, or for a position off the wheel.
    void stopWheel(int position);
    void reset();

    double wheelAngle() const;
    // The face's angle `agoMs` before now (no earlier than where its motion began).
    double wheelAngleAt(qint64 agoMs) const;
    double ballAngle() const;
    // How far the rim may move in a frame before the turning face is sampled coarsely.
    static constexpr double kCoarseAbovePx = 8;
    bool stopped() const { return stop_.has_value(); }
    bool moving() const;
    paint::WheelPainter::Ball ball() const;

    // Paints the wheel as it stands into a square of the view's side.
    void render(QPainter& p);
    // The face alone, then the ball alone, as render draws them.
    void renderFace(QPainter& p);
    void renderBall(QPainter& p);
    // The face alone turned straight into the pixels `p` paints on, its centre at `centre` (in
    // p's coordinates) and stretched; false, drawing nothing, where `p` does not allow it
    // (paint::WheelPainter::turnOnDevice). With `under`, an opaque picture whose top-left is at
    // `underOrigin` in p's coordinates, every exposed pixel inside it is written, the picture
    // showing where the face leaves off. While the rim moves faster than kCoarseAbovePx a
    // frame, the face is sampled once for each 2x2 block (its rim still a pixel at a time).
    bool turnFaceOnDevice(QPainter& p, QPointF centre, double stretchX, double stretchY,
                          const QRegion& exposed, const QImage* under = nullptr,
                          QPoint underOrigin = {});
    // The pop-up draws the wheel itself, tilted; the view then paints nothing of its own.
    void setPaintedByParent(bool on) { paintedByParent_ = on; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    qint64 elapsedSince(qint64 clockMs) const;
    void onFrame();
    void runFrames();

    RouletteWheelController& controller_;
    Timers& timers_;
    anim::Clock clock_;
    paint::WheelPainter painter_;
    double side_;
    bool shownOnce_ = false;
    bool paintedByParent_ = false;
    std::optional<qint64> loopStart_;  // clock time the loop began
    struct Stop {
        qint64 at = 0;  // clock time
        double wheelFrom = 0, ballFrom = 0, target = 0;
    };
    std::optional<Stop> stop_;
    TimerId frameTimer_ = 0;
};

// The timer box: "Time Left: " and the seconds, in a frame that blinks with a yellow border
// every 100 ms while 20 seconds or fewer are left outside the result phase.
class TimerBlinkBackground : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBlinkMs = 100;
    TimerBlinkBackground(Timers& timers, QWidget* parent = nullptr);

    // The values of a tick (the screen passes every tick).
    void setTick(int timerBetTime, int timerStatus);
    static bool blinks(int timerBetTime, int timerStatus) {
        return timerBetTime <= 20 && timerStatus != 2;
    }
    bool blinking() const { return blinkTimer_ != 0; }
    bool blinkVisible() const { return blinkVisible_; }
    void setScreen(QSizeF wh) {
        wh_ = wh;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void startBlinking();
    void stopBlinking();

    Timers& timers_;
    int timerBetTime_ = 0;
    int timerStatus_ = 0;
    bool blinkVisible_ = true;
    TimerId blinkTimer_ = 0;
    QSizeF wh_{1920, 1080};
};

}  // namespace kavra
