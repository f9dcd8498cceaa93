#pragma once

#include "app/games/common/bet_entry.h"

#include <QString>
#include <optional>

namespace kavra::games {

// The bet submission body of the tables that number their rounds (the roulette and the Timer
// 36 games): {"user_id": text, or null without a session, "games_no": the game number as
// decimal text, "bets": [{"game_id", "amount"}...]}, in this order.
Json roundBetBody(const std::optional<QString>& userId, int gamesNo, const BetList& bets);

}  // namespace kavra::games
