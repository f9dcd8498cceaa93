/*
 * Finds, sums and serialises the entries of a bet list, keeping their order in the JSON array.
 */
#include "app/games/common/bet_entry.h"

#include <algorithm>
#include <numeric>

namespace kavra::games {

Json BetEntry::toJson() const {
    Json j = Json::object();
    j["game_id"] = gameId;
    j["amount"] = amount;
    return j;
}

BetEntry* findBet(BetList& bets, int code) {
    // The pointer leads into the vector, so it lasts only until the entry is erased or the vector
    // reallocates.
    auto it = std::find_if(bets.begin(), bets.end(),
                           [code](const BetEntry& b) { return b.gameId == code; });
    return it == bets.end() ? nullptr : &*it;
}

const BetEntry* findBet(const BetList& bets, int code) {
    auto it = std::find_if(bets.begin(), bets.end(),
                           [code](const BetEntry& b) { return b.gameId == code; });
    return it == bets.end() ? nullptr : &*it;
}

qint64 totalOf(const BetList& bets) {
    // The start value sets the accumulator's type: with a plain 0 each partial sum would be
    // narrowed to int.
    return std::accumulate(bets.begin(), bets.end(), qint64{0},
                           [](qint64 sum, const BetEntry& b) { return sum + b.amount; });
}

Json toJson(const BetList& bets) {
    Json array = Json::array();
    for (const BetEntry& b : bets) array.push_back(b.toJson());
    return array;
}

}  // namespace kavra::games
