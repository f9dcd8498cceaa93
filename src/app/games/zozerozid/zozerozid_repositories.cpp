/*
 * Sends the table's requests through the shared API client, one class per endpoint. The two POST
 * calls build a JSON body and hand the raw answer to the caller's callback, which can read it with
 * ZozPlainAnswer; the two GET calls wrap the callback so that it receives a decoded model or an
 * error.
 */
#include "app/games/zozerozid/zozerozid_repositories.h"

#include "app/net/base_api_services.h"
#include "app/shell/settings.h"

namespace kavra {

ZozPlainAnswer ZozPlainAnswer::fromJson(const Json& body) {
    return {json::integer(body, "status"), json::text(body, "message")};
}

AddBetRepository::AddBetRepository(BaseApiServices& api, const Settings& settings)
    : api_(api), settings_(settings) {}

void AddBetRepository::addBetApi(const QString& userId, const games::BetList& bets,
                                 ApiCallback done) {
    Json body = Json::object();
    body["user_id"] = userId.toStdString();
    body["bets"] = games::toJson(bets);
    // The callback is moved into the client, so it can't be used here after this call.
    api_.getPostApiResponse(ZozErozidApiUrls::bet(settings_), body, std::move(done));
}

TakeAmountRepository::TakeAmountRepository(BaseApiServices& api, const Settings& settings)
    : api_(api), settings_(settings) {}

void TakeAmountRepository::takeAmountApi(const QString& userId, qint64 amount, ApiCallback done) {
    Json body = Json::object();
    body["user_id"] = userId.toStdString();
    body["amount"] = amount;
    api_.getPostApiResponse(ZozErozidApiUrls::take(settings_), body, std::move(done));
}

FunLastResultRepository::FunLastResultRepository(BaseApiServices& api, const Settings& settings)
    : api_(api), settings_(settings) {}

void FunLastResultRepository::funLastResultApi(const QString& userId,
                                               std::function<void(Result)> done) {
    // Decoding succeeds for any JSON object, even one with no members, so a caller still has to
    // look at isOk() and at each optional.
    api_.getGetApiResponse(
        ZozErozidApiUrls::lastResult(settings_, userId),
        decodeInto<FunLastResultModel>(std::move(done), "last-result answer is not an object"));
}

FunBetHistoryRepo::FunBetHistoryRepo(BaseApiServices& api, const Settings& settings)
    : api_(api), settings_(settings) {}

void FunBetHistoryRepo::funBetHistoryApi(const QString& userId, std::function<void(Result)> done) {
    // Stricter than the last-result call: one present member of the wrong type turns the whole
    // history into this error.
    api_.getGetApiResponse(
        ZozErozidApiUrls::history(settings_, userId),
        decodeInto<FunBetHistoryModel>(std::move(done), "The game history has an unknown shape"));
}

}  // namespace kavra
