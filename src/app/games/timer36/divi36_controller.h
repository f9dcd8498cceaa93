#pragma once

#include "app/games/timer36/timer36_controller.h"

namespace kavra {

// The Divi 36 round controller: the full phase table on "zor_divi36".
class Divi36Controller final : public Timer36Controller {
    Q_OBJECT
public:
    // `variant` is Divi 36's own; tests pass a copy with scaled delays.
    explicit Divi36Controller(AppContext& ctx,
                              const Timer36Variant& variant = Timer36Variant::divi36(),
                              QObject* parent = nullptr);

protected:
    Timer36BetViewModel& betViewModel(AppContext& ctx) override;
    Timer36LastResultViewModel& lastResultViewModel(AppContext& ctx) override;
};

}  // namespace kavra
