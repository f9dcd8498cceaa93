#pragma once

#include "app/net/api_result.h"

#include <QString>

namespace kavra {

class BaseApiServices;
struct Settings;
struct Timer36Variant;

// The bet submission: POST of the body {"user_id", "games_no", "bets"} to the variant's bet
// path. Adds nothing to the client's failures; the answer is the decoded JSON as it came.
class Timer36BetRepository {
public:
    Timer36BetRepository(BaseApiServices& api, const Settings& settings,
                         const Timer36Variant& variant);
    virtual ~Timer36BetRepository() = default;

    void submit(const Json& body, ApiCallback done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
    QString path_;
};

class Divi36BetRepository final : public Timer36BetRepository {
public:
    Divi36BetRepository(BaseApiServices& api, const Settings& settings);
    void divi36BetApi(const Json& body, ApiCallback done) { submit(body, std::move(done)); }
};

class Zevar36BetRepository final : public Timer36BetRepository {
public:
    Zevar36BetRepository(BaseApiServices& api, const Settings& settings);
    void zevar36BetApi(const Json& body, ApiCallback done) { submit(body, std::move(done)); }
};

}  // namespace kavra
