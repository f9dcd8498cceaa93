#pragma once

#include "app/games/roulette/roulette_models.h"
#include "app/net/api_result.h"

#include <QString>
#include <functional>

namespace kavra {

class BaseApiServices;
struct Settings;

// POST of a round's bets to "funroulet36_bet"; the answer comes back as decoded JSON.
class RouletteBetRepo {
public:
    RouletteBetRepo(BaseApiServices& api, const Settings& settings)
        : api_(api), settings_(settings) {}
    void rouletteBetApi(const Json& body, ApiCallback done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
};

// GET of "funroulette_last13_result?user_id=" + the user id.
class RouletteLastResultRepo {
public:
    using Result = ModelResult<RouletteLastResultModel>;
    RouletteLastResultRepo(BaseApiServices& api, const Settings& settings)
        : api_(api), settings_(settings) {}
    void rouletteLastResulApi(const QString& userId, std::function<void(Result)> done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
};

// GET of "funroulet_bet_history?limit=5&user_id=" + the user id.
class RouletteGHRepo {
public:
    using Result = ModelResult<RouletteGameHistoryModel>;
    RouletteGHRepo(BaseApiServices& api, const Settings& settings)
        : api_(api), settings_(settings) {}
    void rouletteGHApi(const QString& userId, std::function<void(Result)> done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
};

}  // namespace kavra
