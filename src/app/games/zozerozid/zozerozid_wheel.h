#pragma once

#include "platform/timers.h"
#include "ui/anim/frame_clock.h"
#include "ui/anim/spin_curves.h"
#include "ui/paint/wheel_painter.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace kavra {

class ZozErozidController;

// The wheel's motion: free turns of 1.2 s until a sector index arrives, the approach to
// index / 20 of a turn, then one full run-out turn of 3 s, resting with that sector at the top.
struct ZozErozidSpin {
    static constexpr int kSectorCount = 20;
    static constexpr int kTurnMs = 1200;
    static constexpr int kRunOutMs = 3000;
    static anim::PlainSpin curve() { return anim::PlainSpin{kTurnMs, kSectorCount, kRunOutMs}; }
    static bool isSector(int index) { return index >= 0 && index < kSectorCount; }
    // Where the wheel rests for a sector: turned clockwise by index twentieths of a turn.
    static double restAngle(int index) { return curve().restAngle(index); }
};

// The wheel view. It registers its start and stop with the controller when it is made, samples
// the spin on a frame clock while it moves and paints the cached face turned by the angle,
// stretched by 1.33 across and 0.99 down.
class ZozErozidWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr double kStretchX = 1.33;
    static constexpr double kStretchY = 0.99;
    // How far the rim may move in a frame before the turning face is sampled coarsely.
    static constexpr double kCoarseAbovePx = 8;
    static constexpr const char* kPicture = "assets/zoz_erozid/bada_chakra.png";

    ZozErozidWheel(ZozErozidController& controller, Timers& timers, double diameter,
                   anim::Clock clock = anim::steadyClock(), QWidget* parent = nullptr);
    ~ZozErozidWheel() override;

    // startWheel: back to the unturned picture, then free turns.
    void startWheel();
    // stopWheel: records the sector; the spin reacts at the end of its current free turn. A
    // sector outside the wheel is no target: it is ignored with a log line, and the spin
    // finishes its turn and comes to rest at the unturned picture.
    void stopWheel(int index);

    // The widget the wheel stands on (the table's background). The wheel then paints that
    // widget's pixels itself where its face leaves off, and counts as opaque, so a frame of the
    // turning wheel writes each pixel of its rectangle once instead of first copying the
    // background under all of it. The picture is taken again when the wheel moves or the pixel
    // ratio changes.
    void setUnderlay(QWidget* below);

    bool spinning() const;
    bool resultReceived() const { return stopAt_.has_value(); }
    int resultIndex() const { return target_; }
    anim::PlainSpin::State state() const;
    double angle() const { return state().angle(); }
    qint64 elapsedMs() const;
    double diameter() const { return diameter_; }
    // What a frame of the turning wheel repaints: the face's ellipse, not the corners of its
    // box, so the controls standing over those corners are not drawn again with every frame.
    const QRegion& frameRegion() const { return frameRegion_; }

    // A widget over the wheel (a sibling stacked above it) and where it paints only opaque
    // pixels, in its own coordinates. While it is shown, a frame leaves that part out: nothing
    // of the turning face can be seen there, and neither the face nor the widget need be
    // drawn again.
    struct Cover {
        QPointer<QWidget> widget;
        std::function<QRegion()> opaqueArea;
    };
    void setCovers(std::vector<Cover> covers) { covers_ = std::move(covers); }
    // The frame region less what the covers shown now hide, in the wheel's coordinates.
    QRegion frameUpdateRegion() const;

signals:
    void frame();

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void onFrame();
    void startFrames();
    // The face at rest, smoothly sampled, kept in frame_.
    void drawRest();
    // The turning face through frame_, for other painters.
    void turnThroughFrame(QPainter& p, const QRegion& exposed);
    paint::WheelPainter::Turn turn(QPointF centre, double scale) const;
    // The underlay's pixels behind the wheel at the device pixel ratio, or null without one.
    const QImage* underlay();

    ZozErozidController& controller_;
    Timers& timers_;
    anim::Clock clock_;
    double diameter_;
    paint::WheelPainter painter_;
    // The face at rest, drawn once, since the animations over the wheel repaint parts of it
    // often; while the wheel turns it serves only painters that are not on a plain image.
    QImage frame_;
    std::optional<double> restAngle_;
    int frameUnder_ = 0;  // the underlay picture frame_ was drawn over (see underGrabs_)
    anim::PlainSpin curve_ = ZozErozidSpin::curve();
    std::optional<qint64> started_;
    std::optional<qint64> stopAt_;
    int target_ = 0;
    std::optional<int> pendingIdleStop_;  // a stop handed in while idle; the next start clears it
    TimerId frameTimer_ = 0;
    QRegion frameRegion_;
    std::vector<Cover> covers_;
    QPointer<QWidget> below_;
    QImage under_;
    QRect underFrom_;  // the part of below_ that under_ shows
    QSize underBelowSize_;
    int underGrabs_ = 0;  // counts the pictures taken; 0 while there is none
};

}  // namespace kavra
