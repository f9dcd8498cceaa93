#pragma once

#include <functional>

namespace kavra {

struct AppContext;

// The player's own logout and the steps other features add to it.
struct Logout {
    using Hook = std::function<void(AppContext&)>;

    // Removes the stored user id, runs the registered hooks in order (the roulette round
    // controller adds its "clear pending bets and close the live connection" here), stops
    // sound and speech, then clears the screen stack and opens "/login".
    static void run(AppContext& ctx);

    // Hooks are process-wide and run with the context of the logout. Registration returns an
    // id for removeHook (tests take their hooks out again).
    static int addHook(Hook hook);
    static void removeHook(int id);
};

}  // namespace kavra
