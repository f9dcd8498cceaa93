/*
 * Plugs the Zevar 36 view models into the shared round logic of the base class, which reaches them
 * through two overrides.
 */
#include "app/games/timer36/zevar36_controller.h"

#include "app/games/timer36/timer36_bet_view_model.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/typed_registry.h"

namespace kavra {

Zevar36Controller::Zevar36Controller(AppContext& ctx, const Timer36Variant& variant,
                                     QObject* parent)
    : Timer36Controller(variant, ctx, parent) {}

// The registry is asked for the concrete type, but callers see only the base reference.
Timer36BetViewModel& Zevar36Controller::betViewModel(AppContext& ctx) {
    return ctx.states.get<Zevar36BetViewModel>();
}

Timer36LastResultViewModel& Zevar36Controller::lastResultViewModel(AppContext& ctx) {
    return ctx.states.get<Zevar36LastResultViewModel>();
}

}  // namespace kavra
