#pragma once

#include "support/game_effects.h"

#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_states.h"
#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"

namespace kavra::test {

// What the ten-number wheel game makes happen, in order: message-line changes, sounds, speech,
// REST calls, notices and wheel commands.
class ZozEffects final : public GameEffects {
public:
    ZozEffects(TestApp& t, ZozErozidController& c) : GameEffects(t), c_(c), message_(c.message()) {
        QObject::connect(&c, &ZozErozidController::wheelStartRequested, this,
                         [this] { record(QStringLiteral("wheel start")); });
        QObject::connect(&c, &ZozErozidController::wheelStopRequested, this,
                         [this](int i) { record(QStringLiteral("wheel stop %1").arg(i)); });
        QObject::connect(&c, &ZozErozidController::changed, this, [this] {
            if (c_.message() == message_) return;
            message_ = c_.message();
            record("message " + message_);
        });
    }

private:
    ZozErozidController& c_;
    QString message_;
};

// A started application with the game's state objects, a stored user id "7" and a balance.
inline ZozErozidController& startZoz(TestApp& t, qint64 wallet = 5000) {
    t.start();
    registerZozErozidStates(t.ctx().states, t.ctx());
    t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
    t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(wallet));
    return t.ctx().states.get<ZozErozidController>();
}

// Connects the controller's channel as the server would.
inline void connectLive(TestApp& t, ZozErozidController& c) {
    c.connectToServer(t.ctx());
    t.live.last()->push(QStringLiteral("connect"));
}

inline void pushTick(TestApp& t, int seconds, int status) {
    pushTimerTick(t, QStringLiteral("zor_zozerozid"), seconds, status);
}

inline qint64 walletOf(TestApp& t) {
    return t.ctx().states.get<ProfileViewModel>().wallet().wholePoints();
}

inline const Json kProfileAnswer =
    Json::parse(R"({"success":true,"data":{"username":"DEMO1","status":1,"wallet":4990}})");

}  // namespace kavra::test
