#pragma once

namespace kavra {

struct AppContext;

// The player's own logout from the lobby.
struct Logout {
    // Ends the session (SessionScope::end): the stored user id goes, every feature resets what
    // it keeps for the player (the roulette drops its unsent bets and closes its live
    // connection among them), sound and speech stop, and only the login screen remains.
    static void run(AppContext& ctx);
};

}  // namespace kavra
