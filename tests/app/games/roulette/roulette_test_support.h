#pragma once

#include "support/game_effects.h"

#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"

namespace kavra::test {

// Collects what the roulette makes happen, in order: notices, sounds (the tick as "tick"),
// speech, REST calls, wheel commands and message-bar texts.
class RouletteEffects final : public GameEffects {
public:
    RouletteEffects(TestApp& t, RouletteWheelController& c)
        : GameEffects(t, {QStringLiteral("tick")}) {
        QObject::connect(&c, &RoundController::wheelStartRequested, this,
                         [this] { record(QStringLiteral("wheel start")); });
        QObject::connect(&c, &RoundController::wheelStopRequested, this,
                         [this](int p) { record(QStringLiteral("wheel stop %1").arg(p)); });
        QObject::connect(&c, &RouletteWheelController::messageBar, this,
                         [this](const QString& m, int ms) {
                             record(QStringLiteral("bar %1 %2").arg(ms).arg(m));
                         });
    }
};

// A started application with the roulette registered, a stored user id "7" and a balance.
inline void startRoulette(TestApp& t, qint64 wallet = 5000) {
    t.start();
    // The roulette's feature file registers them at start; a test binary that did not link it
    // registers them here.
    if (!t.ctx().states.isRegistered<RouletteWheelController>())
        registerRouletteStates(t.ctx().states, t.ctx());
    t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
    t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(wallet));
}

inline void pushTick(TestApp& t, int seconds, int status) {
    pushTimerTick(t, QStringLiteral("zor_zevar36"), seconds, status);
}

inline const Json kProfileAnswer =
    Json::parse(R"({"success":true,"data":{"username":"DEMO1","status":1,"wallet":4990}})");

}  // namespace kavra::test
