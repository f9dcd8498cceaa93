/*
 * Builds the JSON body of a bet submission; a missing user id is written as null, not left out.
 */
#include "app/games/common/round_bets.h"

#include <string>

namespace kavra::games {

Json roundBetBody(const std::optional<QString>& userId, int gamesNo, const BetList& bets) {
    Json body = Json::object();
    body["user_id"] = userId ? Json(userId->toStdString()) : Json();
    body["games_no"] = std::to_string(gamesNo);
    body["bets"] = toJson(bets);
    return body;
}

}  // namespace kavra::games
