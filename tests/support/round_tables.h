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
    // The endpoint of its last result (asked for when the table opens, to learn the game
    // number, and at the round's result), and an answer from its server.
    const char* resultPath;
    const char* resultAnswer;
    // Its server's last result naming game `gamesNo` (drawn at wheel position `index`).
    std::function<Json(int gamesNo, int index)> resultFor;
    const char* acceptAnswer;  // its server's answer that takes the round's chips
    // The player's confirm ("Bet Ok", "CONFIRM BET").
    std::function<void(TestApp&)> confirm;
};

inline Json timer36ResultFor(int gamesNo, int index) {
    Json j = Json::parse(R"({"success":true,"message":"ok","last_win_amount":0,"data":[{}]})");
    j["data"][0] = {{"id", gamesNo},  {"games_no", gamesNo}, {"number", 26},
                    {"index", index}, {"status", 1},         {"time", "b"}};
    return j;
}

inline constexpr const char* kRouletteResult =
    R"({"success":true,"message":"ok","last_win_amount":0,
    "data":[{"id":2,"games_no":1235,"number":"17","index":9,"status":1,"time":"b"}]})";
inline constexpr const char* kTimer36Result = R"({"success":true,"message":"ok","last_win_amount":0,
    "data":[{"id":13,"games_no":13,"number":29,"index":7,"status":1,"time":"b"}]})";
inline constexpr const char* kZozResult = R"({"message":"ok","status":200,"last_game_no":12,
    "last_win_amount":0,"win_number":3,"game_status":1,"data":[{"id":12,"game_id":null,
    "games_no":12,"number":3,"status":1,"time":"t","index":13}]})";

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
         "funroulet36_bet", 52, 10, 0, "funroulette_last13_result", kRouletteResult,
         [](int gamesNo, int index) {
             Json j = Json::parse(R"({"success":true,"message":"ok","last_win_amount":0,
                 "data":[{}]})");
             j["data"][0] = {{"id", gamesNo},  {"games_no", gamesNo}, {"number", "28"},
                             {"index", index}, {"status", 1},         {"time", "b"}};
             return j;
         },
         R"({"success":true})",
         [](TestApp& t) { roundState<RouletteWheelController>(t).submitBets(t.ctx()); }},
        {"divi 36", "zor_divi36",
         [](TestApp& t) -> RoundController& { return roundState<Divi36Controller>(t); },
         [](TestApp& t, int code) {
             auto& c = roundState<Divi36Controller>(t);
             c.chooseChip(kRoundChip);
             c.activeSingleBet(code, kRoundChip, t.ctx());
         },
         [](TestApp& t) { return roundState<Divi36Controller>(t).totalBet(); }, 17, "divi_36_bet",
         40, 8, 0, "divi_36_last_result", kTimer36Result, timer36ResultFor, R"({"success":true})",
         [](TestApp& t) { roundState<Divi36Controller>(t).confirmBets(t.ctx()); }},
        {"zevar 36", "zor_zevar36",
         [](TestApp& t) -> RoundController& { return roundState<Zevar36Controller>(t); },
         [](TestApp& t, int code) {
             auto& c = roundState<Zevar36Controller>(t);
             c.chooseChip(kRoundChip);
             c.activeSingleBet(code, kRoundChip, t.ctx());
         },
         [](TestApp& t) { return roundState<Zevar36Controller>(t).totalBet(); }, 17, "zevar_36_bet",
         52, 10, 0, "zevar_36_last_result", kTimer36Result, timer36ResultFor, R"({"success":true})",
         [](TestApp& t) { roundState<Zevar36Controller>(t).confirmBets(t.ctx()); }},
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
         "zoz_erozid_bet", 60, 10, 1, "fun_last_result", kZozResult,
         [](int gamesNo, int index) {
             Json j = Json::parse(R"({"message":"ok","status":200,"last_win_amount":0,
                 "win_number":3,"game_status":1,"data":[{}]})");
             j["data"][0] = {{"id", gamesNo}, {"game_id", nullptr}, {"games_no", gamesNo},
                             {"number", 3},   {"status", 1},        {"time", "t"},
                             {"index", index}};
             return j;
         },
         R"({"status":200,"message":"ok"})",
         [](TestApp& t) { roundState<ZozErozidController>(t).sendBetsNow(t.ctx()); }},
    };
    return list;
}

// Every table is a betting round: the kit's own operations.
inline BettingRound& roundOwner(TestApp& t, const RoundTable& g) {
    return static_cast<BettingRound&>(g.controller(t));
}

// Answers the last-result request a table makes when it opens (it learns its game there), if
// it made one (without a signed-in player it asks nothing).
inline void answerOpening(TestApp& t, const char* resultPath, const char* answer) {
    for (const FakeApi::Call& call : t.api.calls)
        if (call.url.contains(QLatin1String(resultPath)))
            return t.api.replyTo(QString::fromLatin1(resultPath), Json::parse(answer));
}
// Answers the last-result request a table makes when it opens (it learns its game there).
inline void answerOpening(TestApp& t, const RoundTable& g) {
    answerOpening(t, g.resultPath, g.resultAnswer);
}

}  // namespace kavra::test
