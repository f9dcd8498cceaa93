/*
 * Describes the roulette's three server calls as compile-time endpoint constants and gives each a
 * thin repository that hands it to post or getFor. A bet travels as a JSON body built by the
 * caller, while the two reads need just a user id and report a ModelResult to the callback.
 */
#pragma once

#include "app/games/roulette/roulette_models.h"
#include "app/net/endpoint.h"

namespace kavra {

// The roulette's REST calls. The bet answer comes back as decoded JSON.
inline constexpr auto kRouletteBet =
    postEndpoint<Json>("funroulet36_bet", {"user_id", "games_no", "bets"});
inline constexpr auto kRouletteLastResult = userGetEndpoint<RouletteLastResultModel>(
    "funroulette_last13_result?user_id=", "last-results answer is not an object");
// The limit=5 stands before user_id= because the path has to end with the open parameter that
// takes the id; a further parameter belongs in front of it too.
inline constexpr auto kRouletteGH = userGetEndpoint<RouletteGameHistoryModel>(
    "funroulet_bet_history?limit=5&user_id=", "bet-history answer is not an object");

// The repositories the round's state objects call through, one endpoint each.
struct RouletteBetRepo : EndpointCalls {
    using EndpointCalls::EndpointCalls;
    void rouletteBetApi(const Json& body, ApiCallback done) const {
        post(kRouletteBet, body, std::move(done));
    }
};

struct RouletteLastResultRepo : EndpointCalls {
    using Result = ModelResult<RouletteLastResultModel>;
    using EndpointCalls::EndpointCalls;
    void rouletteLastResulApi(const QString& userId, std::function<void(Result)> done) const {
        getFor(kRouletteLastResult, userId, std::move(done));
    }
};

struct RouletteGHRepo : EndpointCalls {
    using Result = ModelResult<RouletteGameHistoryModel>;
    using EndpointCalls::EndpointCalls;
    void rouletteGHApi(const QString& userId, std::function<void(Result)> done) const {
        getFor(kRouletteGH, userId, std::move(done));
    }
};

}  // namespace kavra
