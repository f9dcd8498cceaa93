// The roulette: its shared state objects, its two lobby pages and its part of the logout.
#include "app/games/roulette/roulette_game_history.h"
#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/roulette/roulette_wheel_screen.h"
#include "app/lobby/lobby_entries.h"
#include "app/session/logout.h"
#include "app/shell/app_context.h"
#include "app/shell/features.h"
#include "app/shell/typed_registry.h"

namespace kavra {
namespace {

const bool registered = Features::add({
    QStringLiteral("roulette"),
    50,
    [](StateRegistry& states, AppContext& ctx) { registerRouletteStates(states, ctx); },
    {
        {QString::fromLatin1(kRouletteWheel),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new RouletteWheel(ctx); },
         Presentation::PopUpPage, /*named*/ false},
        {QString::fromLatin1(kRouletteGameHistory),
         [](AppContext& ctx, const QVariant&) -> QWidget* { return new RouletteGameHistory(ctx); },
         Presentation::BoxedDialog, /*named*/ false},
    },
});

// A logout drops the round's unsent bets (nothing is credited back) and closes the live
// connection, when the roulette has been opened in this run.
const int logoutHook = Logout::addHook([](AppContext& ctx) {
    if (auto* c = ctx.states.find<RouletteWheelController>()) {
        c->clearAllData();
        c->disConnectToServer();
    }
});

}  // namespace
}  // namespace kavra
