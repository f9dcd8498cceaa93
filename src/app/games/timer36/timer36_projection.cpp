#include "app/games/timer36/timer36_projection.h"

#include "app/games/timer36/timer36_variant.h"
#include "ui/anim/spin_curves.h"
#include "ui/screen_metrics.h"

namespace kavra {

paint::Projection timer36BoardProjection(const Timer36Variant& variant, QSizeF stage) {
    const double W = stage.width(), H = stage.height();
    const bool wide = W > ScreenMetrics::kWideThreshold;
    constexpr double pi = anim::kPi;
    constexpr double kPerspective = 0.00034;
    if (variant.owner == TimerOwner::Zevar36) {
        // No shear, move or scale; taken about the board's top-left corner, then placed at the
        // left middle of the table.
        paint::Projection::Chain chain(QPointF(0, 0));
        chain.rotateZ(pi).rotateZ(-1.47).tilt(kPerspective, 1.11, -0.04, 0.74).rotateZ(pi);
        return paint::Projection(chain.matrix(QPointF(0, H / 2)));
    }
    paint::Projection::Chain chain(QPointF(W / 2, H / 2));
    chain.shearY(0.082)
        .translate(-0.015 * W, 0.115 * H)
        .rotateZ(pi)
        .rotateZ(wide ? -1.485 : -1.47)
        .tilt(kPerspective, 0.93, 0.011, 0.74)
        .rotateZ(pi)
        .scale(0.89);
    return paint::Projection(chain.matrix());
}

}  // namespace kavra
