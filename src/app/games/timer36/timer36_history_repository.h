#pragma once

#include "app/games/timer36/timer36_history_model.h"
#include "app/net/api_result.h"

#include <functional>

namespace kavra {

class BaseApiServices;
struct Settings;
struct Timer36Variant;

// The bet-history call: GET <variant's history path><user id> (the last five bets).
class Timer36GHRepository {
public:
    using Result = ModelResult<Timer36GHModel>;
    using Callback = std::function<void(Result)>;

    Timer36GHRepository(BaseApiServices& api, const Settings& settings,
                        const Timer36Variant& variant);
    virtual ~Timer36GHRepository() = default;

    // A body that is not a JSON object is a format failure.
    void history(const QString& userId, Callback done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
    QString path_;
};

class Divi36GHRepository final : public Timer36GHRepository {
public:
    Divi36GHRepository(BaseApiServices& api, const Settings& settings);
    void divi36GHApi(const QString& userId, Callback done) { history(userId, std::move(done)); }
};

class Zevar36GHRepository final : public Timer36GHRepository {
public:
    Zevar36GHRepository(BaseApiServices& api, const Settings& settings);
    void zevar36GHApi(const QString& userId, Callback done) { history(userId, std::move(done)); }
};

}  // namespace kavra
