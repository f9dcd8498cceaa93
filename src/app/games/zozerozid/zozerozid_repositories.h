#pragma once

#include "app/games/common/bet_entry.h"
#include "app/games/zozerozid/zozerozid_models.h"
#include "app/net/endpoint.h"

namespace kavra {

// The plain answer of the two POST calls: "status" (200 is success) and "message".
struct ZozPlainAnswer {
    std::optional<qint64> status;
    std::optional<QString> message;  // only when the answer's "message" is text
    bool isOk() const { return status == 200; }
    static ZozPlainAnswer fromJson(const Json& body);
};

// The game's REST calls. The two POST answers are plain maps (see ZozPlainAnswer).
struct ZozErozidApiUrls {
    static constexpr auto kBet = postEndpoint<Json>("zoz_erozid_bet", {"user_id", "bets"});
    static constexpr auto kTake = postEndpoint<Json>("takeamount", {"user_id", "amount"});
    static constexpr auto kLastResult = userGetEndpoint<FunLastResultModel>(
        "fun_last_result?user_id=", "last-result answer is not an object");
    static constexpr auto kHistory = userGetEndpoint<FunBetHistoryModel>(
        "fun_bet_history?user_id=", "The game history has an unknown shape", "&limit=10");
};

// The repositories the state objects call through, one endpoint each.
struct AddBetRepository : EndpointCalls {
    using EndpointCalls::EndpointCalls;
    void addBetApi(const QString& userId, const games::BetList& bets, ApiCallback done) const {
        post(ZozErozidApiUrls::kBet, {userId.toStdString(), games::toJson(bets)}, std::move(done));
    }
};

struct TakeAmountRepository : EndpointCalls {
    using EndpointCalls::EndpointCalls;
    void takeAmountApi(const QString& userId, qint64 amount, ApiCallback done) const {
        post(ZozErozidApiUrls::kTake, {userId.toStdString(), amount}, std::move(done));
    }
};

struct FunLastResultRepository : EndpointCalls {
    using Result = ModelResult<FunLastResultModel>;
    using EndpointCalls::EndpointCalls;
    void funLastResultApi(const QString& userId, std::function<void(Result)> done) const {
        getFor(ZozErozidApiUrls::kLastResult, userId, std::move(done));
    }
};

struct FunBetHistoryRepo : EndpointCalls {
    using Result = ModelResult<FunBetHistoryModel>;
    using EndpointCalls::EndpointCalls;
    void funBetHistoryApi(const QString& userId, std::function<void(Result)> done) const {
        getFor(ZozErozidApiUrls::kHistory, userId, std::move(done));
    }
};

}  // namespace kavra
