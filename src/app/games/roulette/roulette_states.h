#pragma once

#include "app/games/roulette/roulette_tables.h"

namespace kavra {

class StateRegistry;
struct AppContext;

// Registers the roulette's shared state objects (the round controller, the last results and
// the start-up's own bet submitter), each created at its first lookup. `timing` is the
// round's delays (scaled by tests that run the server's clock faster).
void registerRouletteStates(StateRegistry& states, AppContext& ctx, roulette::Timing timing = {});

}  // namespace kavra
