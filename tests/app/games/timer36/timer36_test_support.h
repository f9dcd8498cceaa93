#pragma once

#include "support/game_effects.h"

#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"

namespace kavra::test {

// Collects what a Timer 36 controller makes happen, in the order it happens: notices, sounds,
// speech, REST calls and the wheel drive's commands (both wheels follow them).
class Timer36Effects final : public GameEffects {
public:
    Timer36Effects(TestApp& t, Timer36Controller& c) : GameEffects(t) {
        QObject::connect(&c, &RoundController::wheelStartRequested, this,
                         [this] { record(QStringLiteral("wheel start")); });
        QObject::connect(&c, &RoundController::wheelStopRequested, this,
                         [this](int p) { record(QStringLiteral("wheel stop %1").arg(p)); });
    }
};

// A started application with a stored user id "7" and a balance of 5000.
inline void signIn(TestApp& t, qint64 wallet = 5000) {
    t.start();
    t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
    t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(wallet));
}

inline Wallet points(qint64 p) {
    return Wallet::fromPoints(p);
}

}  // namespace kavra::test
