#pragma once

#include "app/net/json.h"

#include <QtGlobal>
#include <vector>

namespace kavra::games {

// One bet of any game: a position code (each game has its own codes) and its stake in whole
// points. Sent as {"game_id", "amount"}, both integers.
struct BetEntry {
    int gameId = 0;
    qint64 amount = 0;
    bool operator==(const BetEntry&) const = default;
    Json toJson() const;
};

using BetList = std::vector<BetEntry>;

// The first entry with this code, or null.
BetEntry* findBet(BetList& bets, int code);
const BetEntry* findBet(const BetList& bets, int code);
qint64 totalOf(const BetList& bets);
// The list as the servers take it: an array of {"game_id": int, "amount": int} in order.
Json toJson(const BetList& bets);

}  // namespace kavra::games
