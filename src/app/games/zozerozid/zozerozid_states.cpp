/*
 * Hands the registry factories for the round controller and three of its view models.
 */
#include "app/games/zozerozid/zozerozid_states.h"

#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/shell/app_context.h"
#include "app/shell/typed_registry.h"

namespace kavra {

void registerZozErozidStates(StateRegistry& states, AppContext& ctx, ZozErozidTiming timing) {
    // The factories outlive this call, so they capture the context's address and a copy of the
    // timing; the context must stay alive as long as a factory can run.
    AppContext* c = &ctx;
    states.registerFactory<ZozErozidController>(
        [c, timing] { return std::make_unique<ZozErozidController>(*c, timing); });
    states.registerFactory<AddBetViewModel>([c] { return std::make_unique<AddBetViewModel>(*c); });
    states.registerFactory<FunLastResultViewModel>(
        [c] { return std::make_unique<FunLastResultViewModel>(*c); });
    states.registerFactory<TakeAmountViewModal>(
        [c] { return std::make_unique<TakeAmountViewModal>(*c); });
}

}  // namespace kavra
