#include "app/games/timer36/timer36_projection.h"

#include "app/games/timer36/timer36_screen_look.h"
#include "app/games/timer36/timer36_variant.h"
#include "ui/anim/spin_curves.h"
#include "ui/screen_metrics.h"

namespace kavra {

QSizeF timer36BoardFrame(QSizeF stage) {
    if (stage.width() <= 0) return stage;
    return stage * (kTimer36BoardReferenceW / stage.width());
}

paint::Projection timer36BoardProjection(const Timer36Variant& variant, QSizeF stage) {
    // The layout flag is the window's; the board is built in its reference frame and scaled.
    const bool wide = stage.width() > ScreenMetrics::kWideThreshold;
    const QSizeF frame = timer36BoardFrame(stage);
    const double W = frame.width(), H = frame.height();
    QMatrix4x4 toStage;
    if (W > 0) {
        const auto k = float(stage.width() / W);
        toStage.scale(k, k);
    }
    constexpr double pi = anim::kPi;
    constexpr double kPerspective = 0.00034;
    using Board = Timer36ScreenLook::Board;
    if (variant.owner == TimerOwner::Zevar36) {
        // No shear, move or scale; taken about the board's top-left corner, then placed at the
        // left middle of the table.
        paint::Projection::Chain chain(QPointF(0, 0));
        chain.rotateZ(pi).rotateZ(-1.47).tilt(kPerspective, 1.11, -0.04, 0.74).rotateZ(pi);
        // A little below the middle: at the middle, the far end of the outside row ("1 to 18")
        // and of the chip row reach in under the wheel stage's front picture.
        return paint::Projection(toStage * chain.matrix(QPointF(0, H * Board::zevarTopH)));
    }
    paint::Projection::Chain chain(QPointF(W / 2, H / 2));
    chain.shearY(0.082)
        .translate(Board::diviShiftW * W, Board::diviShiftH * H)
        .rotateZ(pi)
        .rotateZ(wide ? -1.485 : -1.47)
        .tilt(kPerspective, 0.93, 0.011, 0.74)
        .rotateZ(pi)
        .scale(0.89);
    // Centred, then lifted a little: centred on the whole stage, the near end of the outside
    // row ("19to36" and its coin) reaches down onto the rail and in under the bottom bar's
    // boxes and buttons, while the far end leaves room under the top panel and the wheel.
    return paint::Projection(toStage * chain.matrix(QPointF(0, -H * Board::diviLiftH)));
}

}  // namespace kavra
