#pragma once

#include "app/games/timer36/timer36_controller.h"

namespace kavra {

// The Zevar 36 round controller: runs the round on the ticks of "zor_zevar36", with the
// variant's own clock.
class Zevar36Controller final : public Timer36Controller {
    Q_OBJECT
public:
    explicit Zevar36Controller(AppContext& ctx,
                               const Timer36Variant& variant = Timer36Variant::zevar36(),
                               QObject* parent = nullptr);

protected:
    Timer36BetViewModel& betViewModel(AppContext& ctx) override;
    Timer36LastResultViewModel& lastResultViewModel(AppContext& ctx) override;
};

}  // namespace kavra
