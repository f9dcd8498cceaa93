#pragma once
// The four tables as the round kit's tests drive them in virtual time: each one's controller,
// its 5-point chip placed the way its screen places it, and the shape of its server's round.

#include "support/game_effects.h"

#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/games/zozerozid/zozerozid_states.h"
#include "app/shell/typed_registry.h"

#include <functional>
#include <vector>

namespace kavra::test {

inline constexpr int kRoundChip = 5;

struct RoundTable {
    const char* name;
    const char* event;  // the live event of its ticks
    // Registers the game's state objects and returns its controller.
    std::function<RoundController&(TestApp&)> controller;
    // The kRoundChip chip on `code`.
    std::function<void(TestApp&, int code)> placeChip;
    std::function<qint64(TestApp&)> total;
    int code;             // where the chip goes
    const char* betPath;  // the endpoint the round's chips are sent to
    // The server's round: betting counts down from `bettingFrom` to 1 (status 1), then the
    // result phase from `resultFrom` to `resultTo` (status 2).
    int bettingFrom;
    int resultFrom;
    int resultTo;
};

template <typename C>
C& roundState(TestApp& t) {
    return t.ctx().states.get<C>();
}

// Roulette, Divi 36, Zevar 36 and Zoz Erozid, in that order.
inline const std::vector<RoundTable>& roundTables() {
    static const std::vector<RoundTable> list = {
        {"roulette", "zor_zevar36",
         [](TestApp& t) -> RoundController& {
             registerRouletteStates(t.ctx().states, t.ctx());
             return roundState<RouletteWheelController>(t);
         },
         [](TestApp& t, int code) {
             auto& c = roundState<RouletteWheelController>(t);
             c.setBetValue(kRoundChip);
             c.activeSingleBet(code, kRoundChip, t.ctx());
         },
         [](TestApp& t) { return roundState<RouletteWheelController>(t).totalBet(); }, 17,
         "funroulet36_bet", 52, 10, 0},
        {"divi 36", "zor_divi36",
         [](TestApp& t) -> RoundController& { return roundState<Divi36Controller>(t); },
         [](TestApp& t, int code) {
             auto& c = roundState<Divi36Controller>(t);
             c.chooseChip(kRoundChip);
             c.activeSingleBet(code, kRoundChip, t.ctx());
         },
         [](TestApp& t) { return roundState<Divi36Controller>(t).totalBet(); }, 17, "divi_36_bet",
         40, 8, 0},
        {"zevar 36", "zor_zevar36",
         [](TestApp& t) -> RoundController& { return roundState<Zevar36Controller>(t); },
         [](TestApp& t, int code) {
             auto& c = roundState<Zevar36Controller>(t);
             c.chooseChip(kRoundChip);
             c.activeSingleBet(code, kRoundChip, t.ctx());
         },
         [](TestApp& t) { return roundState<Zevar36Controller>(t).totalBet(); }, 17, "zevar_36_bet",
         52, 10, 0},
        {"zoz erozid", "zor_zozerozid",
         [](TestApp& t) -> RoundController& {
             registerZozErozidStates(t.ctx().states, t.ctx());
             return roundState<ZozErozidController>(t);
         },
         [](TestApp& t, int code) {
             auto& c = roundState<ZozErozidController>(t);
             c.setSelectedCoin(kRoundChip);
             c.activeFunBet(code, kRoundChip, t.ctx());
         },
         [](TestApp& t) { return roundState<ZozErozidController>(t).totalBet(); }, 5,
         "zoz_erozid_bet", 60, 10, 1},
    };
    return list;
}

}  // namespace kavra::test
