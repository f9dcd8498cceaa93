#pragma once

#include "app/games/common/bet_entry.h"

#include <QString>
#include <vector>

namespace kavra::games {

// What a screen reader calls a bet of inside numbers, by the numbers it covers: "Split 17 and
// 20", "Street 1, 2, 3", "Corner 1, 2, 4, 5", "Six line 1 to 6". Empty for no numbers.
QString insideBetName(std::vector<int> numbers);
// A spot's name with what lies on it: "17, bet 150" (the name alone without a bet).
QString withStake(const QString& name, const BetList& bets, int code);

}  // namespace kavra::games
