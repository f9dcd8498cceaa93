#pragma once

#include "app/net/json.h"

#include <QtGlobal>
#include <vector>

namespace kavra::timer36 {

// One bet: a position code and its stake in whole points. Sent as {"game_id", "amount"}.
struct BetEntry {
    int gameId = 0;
    qint64 amount = 0;
    bool operator==(const BetEntry&) const = default;
    Json toJson() const;
};

using BetList = std::vector<BetEntry>;

// Position classes: 0-36 single numbers, 37-39 columns, 40-42 dozens, 43-48 the even chances;
// 101-205 the inside positions and 206-246 the neighbour track.
inline constexpr int kOutsideFirst = 37;
inline constexpr int kOutsideLast = 48;
inline constexpr qint64 kOutsideLimit = 100000;
inline constexpr qint64 kPositionLimit = 5000;
inline constexpr qint64 kOutsideMinimum = 10;
// Doubling never takes a position past this, whatever its class.
inline constexpr qint64 kDoubleCap = 5000;

inline bool isOutside(int code) {
    return code >= kOutsideFirst && code <= kOutsideLast;
}
inline qint64 limitFor(int code) {
    return isOutside(code) ? kOutsideLimit : kPositionLimit;
}

// The first entry with this code, or null.
BetEntry* findBet(BetList& bets, int code);
const BetEntry* findBet(const BetList& bets, int code);
qint64 totalOf(const BetList& bets);
// The list as the server takes it: an array of {"game_id": int, "amount": int} in order.
Json toJson(const BetList& bets);

}  // namespace kavra::timer36
