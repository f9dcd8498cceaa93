// The roulette: its shared state objects, its two lobby pages, the lobby card and menu entry
// that open them, and its part of a session end.
#include "app/games/roulette/roulette_game_history.h"
#include "app/games/roulette/roulette_last_result_view_model.h"
#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/roulette/roulette_wheel_screen.h"
#include "app/shell/app_context.h"
#include "app/shell/features.h"
#include "app/shell/typed_registry.h"

namespace kavra {
namespace {

// Opened by entry from the lobby, not by route name.
constexpr char kRouletteWheel[] = "RouletteWheel";
constexpr char kRouletteGameHistory[] = "RouletteGameHistory";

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
    // Whatever ends the session: the round's unsent bets go (nothing is credited back; the
    // server debited nothing), the live connection closes, and the results are forgotten.
    [](AppContext& ctx) {
        if (auto* c = ctx.states.find<RouletteWheelController>()) c->resetSession();
        if (auto* r = ctx.states.find<RouletteLastResultViewModel>()) r->resetSession();
    },
    // The first card: the roulette screen opens above the lobby with the pop-up transition.
    {{QStringLiteral("assets/3.png"), QStringLiteral("Roulette"), 10,
      QString::fromLatin1(kRouletteWheel), CardOpening::Entry}},
    {{QStringLiteral("Game History"), 40, QString::fromLatin1(kRouletteGameHistory)}},
});

}  // namespace
}  // namespace kavra
