/*
 * Ties the shared Timer36Controller to Divi 36: the constructor passes on the variant, and the two
 * overrides fetch Divi 36's bet submitter and last-result model from the context's registry,
 * keeping no copy here.
 */
#include "app/games/timer36/divi36_controller.h"

#include "app/games/timer36/timer36_bet_view_model.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/shell/app_context.h"
#include "app/shell/typed_registry.h"

namespace kavra {

Divi36Controller::Divi36Controller(AppContext& ctx, const Timer36Variant& variant, QObject* parent)
    : Timer36Controller(variant, ctx, parent) {}

Timer36BetViewModel& Divi36Controller::betViewModel(AppContext& ctx) {
    return ctx.states.get<Divi36BetViewModel>();
}

Timer36LastResultViewModel& Divi36Controller::lastResultViewModel(AppContext& ctx) {
    return ctx.states.get<Divi36LastResultViewModel>();
}

}  // namespace kavra
