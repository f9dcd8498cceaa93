#pragma once

namespace kavra {

class StateRegistry;
struct AppContext;

// Registers the roulette's shared state objects (the round controller, the last results and
// the start-up's own bet submitter), each created at its first lookup.
void registerRouletteStates(StateRegistry& states, AppContext& ctx);

}  // namespace kavra
