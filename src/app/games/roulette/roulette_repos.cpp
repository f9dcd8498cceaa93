/*
 * Sends the roulette's three server calls: each method builds its address from the settings and
 * hands the callback on to the API service. The bet answer is passed on as it comes, while the two
 * GET answers go through decodeInto to become models. The repositories keep references, so the
 * service and the settings must outlive them.
 */
#include "app/games/roulette/roulette_repos.h"

#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

namespace kavra {

void RouletteBetRepo::rouletteBetApi(const Json& body, ApiCallback done) {
    api_.getPostApiResponse(settings_.endpoint(QStringLiteral("funroulet36_bet")), body,
                            std::move(done));
}

void RouletteLastResultRepo::rouletteLastResulApi(const QString& userId,
                                                  std::function<void(Result)> done) {
    // The user id completes the address, so "user_id=" has to stay the last thing in the text.
    const QString url =
        settings_.userEndpoint(QStringLiteral("funroulette_last13_result?user_id="), userId);
    api_.getGetApiResponse(url, decodeInto<RouletteLastResultModel>(
                                    std::move(done), "last-results answer is not an object"));
}

void RouletteGHRepo::rouletteGHApi(const QString& userId, std::function<void(Result)> done) {
    const QString url =
        settings_.userEndpoint(QStringLiteral("funroulet_bet_history?limit=5&user_id="), userId);
    api_.getGetApiResponse(url, decodeInto<RouletteGameHistoryModel>(
                                    std::move(done), "bet-history answer is not an object"));
}

}  // namespace kavra
