// The two Timer 36 tables: their shared state objects and their pages.
#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/timer36_bet_view_model.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/shell/app_context.h"
#include "app/shell/features.h"
#include "app/shell/typed_registry.h"

namespace kavra {
namespace {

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
    {},
});

}  // namespace
}  // namespace kavra
