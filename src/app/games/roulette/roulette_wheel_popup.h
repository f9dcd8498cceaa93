#pragma once

#include "platform/timers.h"
#include "ui/anim/cubic_bezier.h"
#include "ui/anim/frame_clock.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class QMovie;

namespace kavra {

class RouletteWheelController;
class RouletteWheelSpins;

// The wheel pop-up over the whole roulette stage. Showing it fades it in over 600 ms and
// removing it fades it out over 450 ms; while shown, a progress t runs from 0 to 1 in 750 ms
// (overshooting a little) and drives the blur and darkening of the stage behind it and the
// lift, scale and opacity of its content. The stage is captured once when the pop-up opens:
// a half-size copy is blurred then, and each frame only blends the copies, so a frame costs
// a few blits whatever the blur.
class RouletteWheelPopUp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeInMs = 600;
    static constexpr int kFadeOutMs = 450;
    static constexpr int kProgressMs = 750;
    static constexpr double kBlurSigma = 2.5;
    static constexpr double kDarkening = 0.35;

    RouletteWheelPopUp(RouletteWheelController& controller, Timers& timers, QWidget* stage,
                       anim::Clock clock = anim::steadyClock(), QWidget* parent = nullptr);
    ~RouletteWheelPopUp() override;

    // The tick decides: shown while status 2 with 1..10 seconds left.
    static bool shownAt(int timerBetTime, int timerStatus) {
        return timerStatus == 2 && timerBetTime >= 1 && timerBetTime <= 10;
    }
    void setWanted(bool shown);
    bool wanted() const { return wanted_; }
    // The stage under the pop-up changed (a tick went by): once it has settled, its blurred
    // copy of the stage is taken again, at most once a second, so that what shows through is
    // the table as it is now rather than as it was when the pop-up opened. Only the parts of
    // the stage whose pixels changed are blurred and painted again.
    void stageChanged();
    static constexpr int kRecaptureMs = 900;
    // The blurred copy of the stage, at the pop-up's device pixels (the tests compare it).
    const QImage& blurredStage() const { return blur_; }
    // The device pixels the last stageChanged() blurred again (empty when nothing changed).
    const QRegion& lastRecaptured() const { return recaptured_; }
    // The content's progress t (ease-out-back) and the cross-fade's opacity, now.
    double progress() const;
    double opacity() const;
    static double progressAt(qint64 ms);
    static double fadeInAt(qint64 ms);
    static double fadeOutAt(qint64 ms);

    RouletteWheelSpins* wheel() const { return wheel_; }
    // What render paints: the stage behind and the panel, the wheel's face, the ball and the
    // pointer.
    enum Layer { kStill = 1, kFace = 2, kBallAndPointer = 4, kAll = 7 };
    // Paints the pop-up as it stands (the benchmark and previews use it too).
    void render(QPainter& p, int layers = kAll);
    using QWidget::render;
    // Once the pop-up has settled, a frame repaints only this: the wheel and the pointer.
    QRect movingRect() const;
    void setScreen(QSizeF wh);
    // Blurs an image by a Gaussian of standard deviation `sigma` (three box passes).
    static QImage blurred(const QImage& source, double sigma);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    qint64 since(std::optional<qint64> clockMs) const;
    void capture();
    // The stage's blurred copy, made again where `changed` (device pixels) differs.
    void blurAgain(const QImage& padded, const QRect& changed);
    std::optional<qint64> capturedAt_;
    // The stage as last captured, sharp, padded to whole blocks of the blur's downscale; the
    // next capture is compared with it.
    QImage shot_, next_;
    QRegion recaptured_;
    void runFrames();
    void onFrame();
    bool animating() const;
    // Shown and not yet settled.
    bool opening() const { return wanted_ && animating(); }
    // Whether the stage's picture lies under all of the pop-up: the whole captured stage while
    // it opens, its blurred copy once settled. The stage below need not be painted then.
    bool coversStage() const;
    // Whether a picture of the stage covers all of the pop-up at its own pixel ratio.
    bool coversPopUp(const QImage& stage) const;
    QRectF contentRect() const;
    // Settled: shown in full, the stage behind captured; its still layers do not change.
    bool settled() const;
    // The settled frame inside the content: the still layers from one cached picture, the face
    // turned straight into the backing store, then the ball and the pointer. False where that
    // cannot be done (the caller then renders the whole).
    bool paintSettled(QPainter& p, const QRegion& exposed);
    QPointF wheelCentre() const;
    // The turning face's box, tilted.
    QRectF faceRect() const;
    // The face, tilted and scaled by `scale` about the painter's origin, turned into a picture
    // of its own then drawn at the painter's opacity: the opening and closing frames turn it as
    // the settled ones do, rather than through a smoothly transformed drawing several times the
    // work. False where that cannot be done.
    bool turnFaceApart(QPainter& p, double scale);
    QImage turned_;

    RouletteWheelController& controller_;
    Timers& timers_;
    QPointer<QWidget> stage_;
    anim::Clock clock_;
    QSizeF wh_{1920, 1080};
    bool wanted_ = false;
    std::optional<qint64> shownAt_;
    std::optional<qint64> hiddenAt_;
    double opacityAtHide_ = 1;
    // The stage as captured, kept while the pop-up opens: drawn under the opening frames, it
    // spares painting the whole live stage again for each of them. And its blurred copy.
    QImage sharp_, blur_;
    QImage panel_;
    // The content's still layers, settled, opaque, at the device pixel ratio.
    QImage still_;
    QRect stillRect_;
    qint64 stillBlurKey_ = 0;
    RouletteWheelSpins* wheel_ = nullptr;
    QMovie* pointer_ = nullptr;
    TimerId frameTimer_ = 0;
};

}  // namespace kavra
