#pragma once

#include "app/games/common/bet_entry.h"
#include "app/games/zozerozid/zozerozid_models.h"
#include "app/net/api_result.h"

namespace kavra {

class BaseApiServices;
struct Settings;

// The plain answer of the two POST calls: "status" (200 is success) and "message".
struct ZozPlainAnswer {
    std::optional<qint64> status;
    std::optional<QString> message;  // only when the answer's "message" is text
    bool isOk() const { return status == 200; }
    static ZozPlainAnswer fromJson(const Json& body);
};

// Each repository holds the client it calls through and knows one endpoint.
class AddBetRepository {
public:
    AddBetRepository(BaseApiServices& api, const Settings& settings);
    // POST zoz_erozid_bet {"user_id", "bets"}.
    void addBetApi(const QString& userId, const games::BetList& bets, ApiCallback done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
};

class TakeAmountRepository {
public:
    TakeAmountRepository(BaseApiServices& api, const Settings& settings);
    // POST takeamount {"user_id", "amount"}.
    void takeAmountApi(const QString& userId, qint64 amount, ApiCallback done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
};

class FunLastResultRepository {
public:
    using Result = ModelResult<FunLastResultModel>;
    FunLastResultRepository(BaseApiServices& api, const Settings& settings);
    void funLastResultApi(const QString& userId, std::function<void(Result)> done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
};

class FunBetHistoryRepo {
public:
    using Result = ModelResult<FunBetHistoryModel>;
    FunBetHistoryRepo(BaseApiServices& api, const Settings& settings);
    void funBetHistoryApi(const QString& userId, std::function<void(Result)> done);

private:
    BaseApiServices& api_;
    const Settings& settings_;
};

}  // namespace kavra
