#pragma once

#include "app/games/timer36/timer36_wheel.h"
#include "ui/anim/frame_clock.h"

#include <QColor>
#include <QRegion>
#include <QSizeF>
#include <QWidget>

namespace kavra {

class Timer36Controller;
class Timer36LastResultViewModel;
class WheelSpin;
class Timers;
struct Timer36Look;

namespace timer36 {
// The ring's share for the seconds left, kept within 0..1 (a tick may bring more seconds than
// the ring's full scale, or a negative count).
double ringFraction(int seconds, const Timer36Look& look);
// Green, yellow or red by the seconds left, at the variant's opacity.
QColor ringColour(int seconds, const Timer36Look& look);
}  // namespace timer36

// The result box of the top panel: a header strip showing a band of the plain wheel with a
// marker at the pocket it brings up, the round's stake and the last win. Divi 36 and Zevar 36
// have different forms; the variant picks one.
class Timer36ResultBox : public QWidget {
    Q_OBJECT
public:
    Timer36ResultBox(Timer36Controller& controller, Timer36LastResultViewModel& results,
                     Timers& timers, QSizeF screen, anim::Clock clock = anim::steadyClock(),
                     QWidget* parent = nullptr);

    WheelSpin& wheel() { return *wheel_; }
    // The strip and where the wheel lies (box frame), for tests.
    QRectF strip() const;
    QRectF wheelRect() const;
    QString stakeText() const;
    QString wonText() const;
    void render(QPainter& p);
    // What a repaint of `exposed` (in the box's coordinates) draws.
    void render(QPainter& p, const QRegion& exposed);
    // The strip's pixels, rounded corners left out, in the box's coordinates.
    QRegion stripShape() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool zevarForm() const;

    Timer36Controller& controller_;
    Timer36LastResultViewModel& results_;
    QSizeF screen_;
    WheelSpin* wheel_;
    QString shownStake_;
};

// The winning number beside the result box, in its result colour; empty while the variant
// hides it (Divi 36 between betting closing and the announcement).
class Timer36WinningNumber : public QWidget {
    Q_OBJECT
public:
    Timer36WinningNumber(Timer36Controller& controller, QSizeF screen, QWidget* parent = nullptr);

    QString text() const;
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Timer36Controller& controller_;
    QString shownText_;
    QColor shownColour_;
};

}  // namespace kavra
