#pragma once

#include "app/games/timer36/timer36_wheel_look.h"
#include "app/games/timer36/timer36_wheel_views.h"
#include "platform/timers.h"
#include "ui/anim/frame_clock.h"
#include "ui/anim/spin_curves.h"
#include "ui/paint/turning_disc.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace kavra {

class Timer36Controller;

// The stage under the ball wheel: a disc that turns without end, tilted like a table, with the
// picture in front of it.
//
// The turn never stops, so it has to be cheap: the disc (its fill and the wheel face) is a
// TurningDisc seen through the tilt, so that a frame of the turn is one table lookup per pixel
// instead of a filtered perspective resample of the whole face. Only the disc's rectangle is
// repainted, and only when the turn has moved far enough at the rim to show.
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
    int turnFrames() const { return disc_.seenFrames(); }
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
    void buildDiscView(double dpr);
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
    bool remapped_ = true;

    // The disc (its fill and the wheel face) seen through the tilt, turned.
    paint::TurningDisc disc_;
    double discDpr_ = 0;  // of the view disc_ holds, or 0

    // The cached underlay under the disc's box, at the device pixel ratio, with the box's
    // top-left in its pixels; null where it is missing or does not cover the box.
    const QImage* underDisc(double dpr, QPoint* at) const;

    Underlay underlay_;
    QImage underlayImage_;
    bool underlayValid_ = false;
    int underlayBuilds_ = 0;
};

}  // namespace kavra
