#pragma once

#include "platform/timers.h"
#include "ui/anim/frame_clock.h"
#include "ui/paint/wheel_painter.h"

#include <QWidget>
#include <optional>

namespace kavra {

// Shared by both wheel views: the time since the spin started, the stop that arrived and when,
// and a frame timer that runs only while the wheel moves.
class Timer36WheelBase : public QWidget {
    Q_OBJECT
public:
    Timer36WheelBase(Timers& timers, anim::Clock clock, QWidget* parent);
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

    Timers& timers_;
    anim::Clock clock_;
    paint::WheelPainter painter_;
    std::optional<qint64> started_;  // clock time of the start
    std::optional<qint64> stopAt_;   // ms after the start
    int target_ = 0;
    TimerId frameTimer_ = 0;
};

}  // namespace kavra
