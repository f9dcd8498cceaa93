#pragma once

#include "app/games/zozerozid/zozerozid_controller.h"

namespace kavra {

class StateRegistry;
struct AppContext;

// The game's shared state objects, registered once for the whole run: the round controller,
// the shared bet sender, the last result and the take. `timing` scales the controller's
// delays (a test against a server on a fast clock).
void registerZozErozidStates(StateRegistry& states, AppContext& ctx, ZozErozidTiming timing = {});

}  // namespace kavra
