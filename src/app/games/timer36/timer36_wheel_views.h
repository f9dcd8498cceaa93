#pragma once

#include "platform/timers.h"
#include "ui/anim/frame_clock.h"
#include "ui/anim/spin_curves.h"
#include "ui/paint/wheel_painter.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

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

// The stage under the ball wheel: a disc that turns without end, tilted like a table, with the
// picture in front of it.
//
// The turn never stops, so it has to be cheap: the disc (its fill and the wheel face) is
// resampled once into rings of pixels (radius by angle), and each tilted screen pixel of the
// disc remembers which ring and angle it shows. A frame of the turn is then one table lookup
// per pixel, shifted by the turn's angle, instead of a filtered perspective resample of the
// whole face. Only the disc's rectangle is repainted, and only when the turn has moved far
// enough at the rim to show.
class Timer36WheelStage : public QWidget {
    Q_OBJECT
public:
    Timer36WheelStage(Timer36Controller& controller, Timers& timers, QSizeF stageSize,
                      double wheelSize, anim::Clock clock = anim::steadyClock(),
                      QWidget* parent = nullptr);

    WheelSpins& ballWheel() { return *wheel_; }
    double stageAngle() const;
    // How long the stage has turned, in animation time (0 without animations).
    qint64 turnedMs() const;
    // Paints the stage as it stands (disc, wheel, ball, front picture) over what is already
    // in the painter.
    void render(QPainter& p);

    // The stage's box (its given size) inside the widget, which may be wider where the tilted
    // disc reaches beyond the box.
    QPointF boxOrigin() const { return origin_; }
    QSizeF boxSize() const { return stageSize_; }
    // Where the tilted disc lies (widget frame): the only part that a turn repaints.
    QRect discRect() const { return discRect_; }
    // Where the front picture stands (widget frame).
    QRectF frontRect() const;
    // Off: the disc is drawn through the tilt by the painter on every frame (to compare).
    void setRemapped(bool on) { remapped_ = on; }

    // What lies under the stage, painted for a rectangle of the widget (widget frame). With
    // it the stage paints opaquely from a cached copy, so a frame of the turn does not make
    // the table and the board under it paint again. Invalidate when what lies under changes.
    using Underlay = std::function<void(QPainter&, const QRect&)>;
    void setUnderlay(Underlay underlay);
    void invalidateUnderlay() {
        underlayValid_ = false;
        update();
    }
    // Frames the endless turn has repainted (for benchmarks).
    int turnFrames() const { return turnFrames_; }
    // The interval of the turn's repaints, in milliseconds.
    int turnStepMs() const { return stepMs_; }

protected:
    void paintEvent(QPaintEvent*) override;
    // The endless turn repaints only while the stage is on screen.
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTransform tiltTransform(double angle) const;
    double discRadius() const;
    void buildDisc(double dpr);
    void paintDisc(QPainter& p, double angle);
    void paintDiscDirect(QPainter& p, double angle);
    void onTurnStep();

    Timers& timers_;
    TimerId frameTimer_ = 0;
    QSizeF stageSize_;
    double wheelSize_;
    const Timer36WheelLook& look_;
    double perspective_;  // of the stage's tilt, for this window's width
    anim::Clock clock_;
    qint64 born_;
    anim::EndlessTurn turn_;
    WheelSpins* wheel_;  // child, hidden: the stage draws it through its own tilt
    QPixmap front_;
    QPixmap frontScaled_;
    QPointF origin_;  // the stage box's top-left in the widget
    QRect discRect_;
    int stepMs_ = anim::kFrameMs;
    qint64 shownStep_ = -1;
    int turnFrames_ = 0;
    bool remapped_ = true;

    // The disc in rings: kAngles columns by one row per pixel of radius.
    static constexpr int kAngles = 2048;
    QImage rings_;
    double ringsDpr_ = 0;
    // One per device pixel of discRect_: the pixel of rings_ it shows at turn 0 (row times
    // kAngles plus column), or -1 outside the disc.
    std::vector<qint32> lookup_;
    // The pixels on the disc with their lookup_ entry, in the order of the entries: a turn step
    // then reads rings_ ring by ring along each ring (a picture of megabytes, read in screen
    // order, missed the cache on nearly every pixel) and writes the disc's picture, which is
    // small, out of order. The pixels off the disc show the same whatever the turn and are
    // written only with a new picture or underlay.
    struct DiscPixel {
        qint32 index;  // in the disc's picture
        qint32 at;     // lookup_[index]
    };
    std::vector<DiscPixel> discPixels_;
    // The pixels on the rim, which the disc covers only in part: index and coverage (0-255).
    std::vector<std::pair<qint32, quint8>> rim_;
    QImage disc_;  // the tilted disc of the last frame
    int discShift_ = -1;
    int discOver_ = -1;  // the underlay picture disc_ was laid over (underlayBuilds_), or 0

    // The cached underlay under the disc's box, at the device pixel ratio, with the box's
    // top-left in its pixels; null where it is missing or does not cover the box.
    const QImage* underDisc(double dpr, QPoint* at) const;

    Underlay underlay_;
    QImage underlayImage_;
    bool underlayValid_ = false;
    int underlayBuilds_ = 0;
};

}  // namespace kavra
