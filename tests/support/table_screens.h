#pragma once
// The lobby and the four tables as the whole-window tests look at them: each table opened from
// a signed-in lobby the way a player opens it, connected, and brought to rest by a tick a second
// inside its betting time, with or without chips on it.

#include "support/game_effects.h"
#include "support/lobby_visits.h"

#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_view.h"
#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/session/profile_view_model.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace kavra::test {

// The scale of this program, fixed by the environment (QT_SCALE_FACTOR) when it starts; each
// scale runs as its own program.
inline double screenScale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
               ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
               : 1.0;
}

struct TableScreen {
    const char* name;
    int visit;          // index into lobbyVisits(); -1: the lobby itself
    const char* event;  // the live channel's tick event
    int seconds;        // a tick well inside the betting time
    // Puts chips on the table, so that the controls shown with bets show; none for the lobby.
    std::function<void(TestApp&)> placeBets;
};

namespace table_screen {

template <typename Controller>
void betOn(TestApp& t, Controller& c, std::initializer_list<int> codes) {
    for (int code : codes) c.activeSingleBet(code, 10, t.ctx());
    settle();
}

inline void betOnTimer36(TestApp& t) {
    auto& c = qobject_cast<Timer36View*>(t.nav().topPage())->controller();
    c.chooseChip(10);
    betOn(t, c, {43, 48, 17});
}

}  // namespace table_screen

inline const std::vector<TableScreen>& tableScreens() {
    using namespace table_screen;
    static const std::vector<TableScreen> list = {
        {"lobby", -1, nullptr, 0, {}},
        {"roulette", 0, "zor_zevar36", 30,
         [](TestApp& t) {
             auto& c = t.ctx().states.get<RouletteWheelController>();
             c.setBetValue(10);
             betOn(t, c, {43, 48, 17});
         }},
        {"divi36", 1, "zor_divi36", 30, betOnTimer36},
        {"zevar36", 3, "zor_zevar36", 50, betOnTimer36},
        {"zozerozid", 4, "zor_zozerozid", 30,
         [](TestApp& t) {
             auto& c = t.ctx().states.get<ZozErozidController>();
             for (int n : {1, 0}) c.activeFunBet(n, 10, t.ctx());
             settle();
         }},
    };
    return list;
}

// Opens `screen` in `t` for a player with a large balance and brings it to rest: for a table,
// a second a tick, as the server sends them, until the opening notices (and those of the bets)
// are gone, still inside the betting time. False when the lobby could not open the table.
[[nodiscard]] inline bool openAtRest(TestApp& t, const TableScreen& screen, bool withBets) {
    openLobby(t);
    t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(1000000));
    if (screen.visit < 0) return true;
    if (!lobbyVisits()[size_t(screen.visit)].open(t)) return false;
    t.live.last()->push(QStringLiteral("connect"));
    const QString event = QString::fromLatin1(screen.event);
    int seconds = screen.seconds;
    const auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            pushTimerTick(t, event, seconds--, 1);
            t.timers.advance(1000);
            settle();
        }
    };
    ticks(3);
    if (withBets) {
        screen.placeBets(t);
        ticks(3);
    }
    pushTimerTick(t, event, seconds, 1);
    settle();
    return true;
}

}  // namespace kavra::test
