#pragma once

#include "support/real_client.h"

#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/timer36/divi36_controller.h"
#include "app/games/zozerozid/zozerozid_states.h"
#include "app/lobby/dashboard_game_card.h"
#include "app/lobby/dashboard_screen.h"
#include "app/session/profile_view_model.h"
#include "app/shell/notices.h"
#include "app/shell/typed_registry.h"

#include <QTest>
#include <functional>
#include <vector>

namespace kavra::test {

// The three tables as an end-to-end test plays them against the demo server on a fast clock:
// how each is opened, where its round turns, and how a player places, confirms and clears
// chips there. The controller's delays are scaled to the server's clock.
struct E2eTable {
    const char* name;
    const char* game;      // the demo server's name of the game ("roulette", "divi36", ...)
    const char* liveGame;  // the game whose ticks the table follows
    const char* betPath;   // its bet submission endpoint
    int card;              // the lobby card that opens it
    std::function<void(RealClient&, int tickMs)> registerStates;
    std::function<RoundController&(RealClient&)> controller;
    // A stretch of the betting phase (status 1) well before the submission point.
    int placeFrom, placeTo;
    TickPair submitAt;
    TickPair roundEndAt;  // where the table clears the round's chips
    // One chip of `chip` on `code` (each table's own position codes).
    std::function<void(RealClient&, int code, qint64 chip)> place;
    // The player's confirm button ("Bet Ok"), where the table has one.
    std::function<void(RealClient&)> confirm;
    // The player's "clear all" button.
    std::function<void(RealClient&)> clear;
    std::function<const games::BetBook&(RealClient&)> book;
    Notices::Kind noticeKind;  // where the table says its chips went back
};

template <typename C>
C& state(RealClient& c) {
    return c.ctx().states.get<C>();
}

inline const std::vector<E2eTable>& e2eTables() {
    static const std::vector<E2eTable> list = {
        {"roulette", "roulette", "zevar36", "/api/funroulet36_bet", 0,
         [](RealClient& c, int tickMs) {
             registerRouletteStates(c.ctx().states, c.ctx(),
                                    roulette::Timing{}.scaled(tickMs / 1000.0));
         },
         [](RealClient& c) -> RoundController& { return state<RouletteWheelController>(c); }, 20,
         45, roulette::kTicks.submit, roulette::kTicks.result,
         [](RealClient& c, int code, qint64 chip) {
             auto& r = state<RouletteWheelController>(c);
             r.setBetValue(static_cast<int>(chip));
             r.activeSingleBet(code, chip, c.ctx());
         },
         [](RealClient& c) { state<RouletteWheelController>(c).submitBets(c.ctx()); },
         [](RealClient& c) { state<RouletteWheelController>(c).clearAll(c.ctx()); },
         [](RealClient& c) -> const games::BetBook& {
             return state<RouletteWheelController>(c).book();
         },
         Notices::Kind::Text},
        {"divi 36", "divi36", "divi36", "/api/divi_36_bet", 1,
         [](RealClient& c, int tickMs) {
             c.ctx().states.registerFactory<Divi36Controller>([&c, tickMs] {
                 return std::make_unique<Divi36Controller>(
                     c.ctx(), Timer36Variant::divi36().scaled(tickMs / 1000.0));
             });
         },
         [](RealClient& c) -> RoundController& { return state<Divi36Controller>(c); }, 14, 35,
         Timer36PhaseTicks{}.submit, Timer36PhaseTicks{}.result,
         [](RealClient& c, int code, qint64 chip) {
             auto& d = state<Divi36Controller>(c);
             d.chooseChip(static_cast<int>(chip));
             d.activeSingleBet(code, chip, c.ctx());
         },
         [](RealClient& c) { state<Divi36Controller>(c).confirmBets(c.ctx()); },
         [](RealClient& c) { state<Divi36Controller>(c).clearAll(c.ctx()); },
         [](RealClient& c) -> const games::BetBook& { return state<Divi36Controller>(c).book(); },
         Notices::Kind::Text},
        {"zoz erozid", "zozerozid", "zozerozid", "/api/zoz_erozid_bet", 2,
         [](RealClient& c, int tickMs) {
             registerZozErozidStates(c.ctx().states, c.ctx(),
                                     ZozErozidTiming{}.scaled(tickMs / 1000.0));
         },
         [](RealClient& c) -> RoundController& { return state<ZozErozidController>(c); }, 20, 50,
         ZozErozidPhaseTicks{}.close, ZozErozidPhaseTicks{}.clear,
         [](RealClient& c, int number, qint64 chip) {
             auto& z = state<ZozErozidController>(c);
             z.setSelectedCoin(static_cast<int>(chip));
             z.activeFunBet(number, chip, c.ctx());
         },
         [](RealClient& c) { state<ZozErozidController>(c).sendBetsNow(c.ctx()); },
         [](RealClient& c) { state<ZozErozidController>(c).clearAll(c.ctx()); },
         [](RealClient& c) -> const games::BetBook& {
             return state<ZozErozidController>(c).book();
         },
         Notices::Kind::DarkText},
    };
    return list;
}

// Opens the table through its lobby card and waits for its ticks, then for a result phase:
// a table opened after its round's result request learns the next game's number only from
// the next result, and a test should place its chips for a game the server has open.
inline bool openE2eTable(RealClient& c, const E2eTable& table, int waitMs) {
    auto* lobby = qobject_cast<DashboardScreen*>(c.nav().topPage());
    if (!lobby) return false;
    if (!QTest::qWaitFor([&] { return lobby->cards().size() == 3; }, waitMs)) return false;
    DashboardGameCard* card = lobby->cards()[size_t(table.card)];
    QTest::mouseClick(card, Qt::LeftButton, {}, card->cardRect().center());
    RoundController& rc = table.controller(c);
    return QTest::qWaitFor(
               [&] {
                   return c.nav().routeNames().last() != QStringLiteral("/dashboard") &&
                          rc.timerStatus() == 1;
               },
               waitMs) &&
           QTest::qWaitFor([&] { return rc.timerStatus() == 2; }, waitMs);
}

// Waits for the betting stretch of the next round in which chips may be placed.
inline bool waitForBetting(RealClient& c, const E2eTable& table, int waitMs) {
    RoundController& rc = table.controller(c);
    return QTest::qWaitFor(
        [&] {
            return rc.timerStatus() == 1 && rc.timerBetTime() >= table.placeFrom &&
                   rc.timerBetTime() <= table.placeTo;
        },
        waitMs);
}

// Waits until the round's submission point lies behind (its result phase has begun).
inline bool waitPastSubmission(RealClient& c, const E2eTable& table, int waitMs) {
    RoundController& rc = table.controller(c);
    return QTest::qWaitFor([&] { return rc.timerStatus() == 2; }, waitMs);
}

// A request to the demo server's test switches, as JSON; nothing when it fails.
inline std::optional<Json> serverSwitch(const DevServer& server, const Json& body) {
    return serverAnswer(server.baseUrl() + QStringLiteral("/__test/faults"), body);
}

// The demo server's own record of a player's accepted bets, read raw.
inline std::optional<Json> serverRecord(const DevServer& server, const QString& userId) {
    return serverAnswer(server.baseUrl() + QStringLiteral("/__test/record?user_id=") + userId);
}

// The accepted submissions and their stake the server holds for a player in one game, over
// all rounds.
struct ServerBets {
    int accepted = 0;
    double stake = 0;
};
inline std::optional<ServerBets> serverBets(const DevServer& server, const QString& userId,
                                            const char* game) {
    const std::optional<Json> record = serverRecord(server, userId);
    if (!record || !record->contains("games") || !(*record)["games"].contains(game))
        return std::nullopt;
    ServerBets out;
    for (const Json& round : (*record)["games"][game]) {
        out.accepted += round.value("accepted", 0);
        out.stake += round.value("stake", 0.0);
    }
    return out;
}

}  // namespace kavra::test
