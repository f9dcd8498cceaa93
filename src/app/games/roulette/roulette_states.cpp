/*
 * Registers factories for the roulette's state objects, which run later, when an object is first
 * looked up. They keep a pointer to the context, so it must outlive the registry's use of them.
 */
#include "app/games/roulette/roulette_states.h"

#include "app/games/roulette/roulette_bet_view_model.h"
#include "app/games/roulette/roulette_last_result_view_model.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/shell/typed_registry.h"

namespace kavra {

void registerRouletteStates(StateRegistry& states, AppContext& ctx, roulette::Timing timing) {
    AppContext* c = &ctx;
    states.registerFactory<RouletteWheelController>(
        [c, timing] { return std::make_unique<RouletteWheelController>(*c, timing); });
    // Registered like the other games' submitters; the roulette submits through the
    // controller's own instance.
    states.registerFactory<RouletteBetViewModel>(
        [c] { return std::make_unique<RouletteBetViewModel>(*c); });
    // Gets the same delays as the wheel controller, so a scaled clock applies to both.
    states.registerFactory<RouletteLastResultViewModel>(
        [c, timing] { return std::make_unique<RouletteLastResultViewModel>(*c, timing); });
}

}  // namespace kavra
