// The ten-number wheel game plugs itself in: its shared state objects, its route and the
// lobby's card.
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/zozerozid/zozerozid_states.h"
#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/shell/app_context.h"
#include "app/shell/features.h"
#include "app/shell/typed_registry.h"

namespace kavra {

namespace {

QWidget* buildScreen(AppContext& ctx, const QVariant&) {
    return new ZozErozid(ctx);
}

const bool registered = Features::add({
    QStringLiteral("zozerozid"),
    40,
    [](StateRegistry& states, AppContext& ctx) { registerZozErozidStates(states, ctx); },
    {
        {QStringLiteral("/zozErozid"), buildScreen, Presentation::Page, true},
    },
    [](AppContext& ctx) {
        if (auto* c = ctx.states.find<ZozErozidController>()) c->resetSession();
        if (auto* r = ctx.states.find<FunLastResultViewModel>()) r->resetSession();
    },
    // The table takes the lobby's place; its exits open a fresh lobby.
    {{QStringLiteral("assets/2.png"), QStringLiteral("Zoz Erozid"), 30,
      QStringLiteral("/zozErozid"), CardOpening::Instead}},
});

}  // namespace

}  // namespace kavra
