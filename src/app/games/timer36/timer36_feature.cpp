// The two Timer 36 tables: their shared state objects, their pages and the lobby card.
#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/timer36_bet_view_model.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_rules_page.h"
#include "app/games/timer36/timer36_view.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/shell/app_context.h"
#include "app/shell/features.h"
#include "app/shell/typed_registry.h"

namespace kavra {
namespace {

// Each page of this feature is built from the context alone: the QVariant argument is ignored, so
// Page needs a constructor that accepts just an AppContext. The new widget goes back as a raw
// pointer, with no parent set here.
template <typename Page>
PageBuilder page() {
    return [](AppContext& ctx, const QVariant&) -> QWidget* { return new Page(ctx); };
}

const bool registered = Features::add({
    QStringLiteral("timer36"),
    30,
    [](StateRegistry& states, AppContext& ctx) {
        states.registerFactory<Zevar36Controller>(
            [&ctx] { return std::make_unique<Zevar36Controller>(ctx); });
        states.registerFactory<Zevar36BetViewModel>(
            [&ctx] { return std::make_unique<Zevar36BetViewModel>(ctx); });
        states.registerFactory<Zevar36LastResultViewModel>(
            [&ctx] { return std::make_unique<Zevar36LastResultViewModel>(ctx); });
        states.registerFactory<Divi36Controller>(
            [&ctx] { return std::make_unique<Divi36Controller>(ctx); });
        states.registerFactory<Divi36BetViewModel>(
            [&ctx] { return std::make_unique<Divi36BetViewModel>(ctx); });
        states.registerFactory<Divi36LastResultViewModel>(
            [&ctx] { return std::make_unique<Divi36LastResultViewModel>(ctx); });
    },
    {
        {QStringLiteral("/divi36"), page<Divi36View>(), Presentation::Page, true},
        {QStringLiteral("/zevar36"), page<Zevar36View>(), Presentation::Page, true},
        {QStringLiteral("/divi36Rules"), page<Divi36Rules>(), Presentation::Page, true},
        {QStringLiteral("/zevar36Rules"), page<Game36Rules>(), Presentation::Page, true},
    },
    [](AppContext& ctx) {
        if (auto* c = ctx.states.find<Divi36Controller>()) c->resetSession();
        if (auto* c = ctx.states.find<Zevar36Controller>()) c->resetSession();
        if (auto* r = ctx.states.find<Divi36LastResultViewModel>()) r->resetSession();
        if (auto* r = ctx.states.find<Zevar36LastResultViewModel>()) r->resetSession();
    },
    // Only Divi 36 has a card; "/zevar36" is reachable by its route alone.
    {{QStringLiteral("assets/4.png"), QStringLiteral("Divi 36"), 20, QStringLiteral("/divi36"),
      CardOpening::Above}},
});

}  // namespace
}  // namespace kavra
