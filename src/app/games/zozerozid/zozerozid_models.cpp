#include "app/games/zozerozid/zozerozid_models.h"

#include "app/net/json_records.h"

namespace kavra {

using json::anyMember;
using json::orNull;

namespace {

// Writes a member back only when it was there, so a record keeps its own set of keys.
template <typename T>
void putIf(Json& j, const char* key, const std::optional<T>& v) {
    if (v) j[key] = orNull(v);
}

}  // namespace

// --- last result -------------------------------------------------------------------------------

FunLastResultModel::Data FunLastResultModel::Data::fromJson(const Json& obj) {
    Data d;
    d.id = json::integer(obj, "id");
    d.gameId = anyMember(obj, "game_id");
    d.gamesNo = json::integer(obj, "games_no");
    d.number = json::integer(obj, "number");
    d.status = json::integer(obj, "status");
    d.time = json::text(obj, "time");
    d.index = json::integer(obj, "index");
    return d;
}

Json FunLastResultModel::Data::toJson() const {
    Json j = Json::object();
    putIf(j, "id", id);
    if (gameId) j["game_id"] = *gameId;
    putIf(j, "games_no", gamesNo);
    putIf(j, "number", number);
    putIf(j, "status", status);
    putIf(j, "time", time);
    putIf(j, "index", index);
    return j;
}

std::optional<FunLastResultModel> FunLastResultModel::fromJson(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    FunLastResultModel m;
    m.message = json::textForm(body, "message");
    m.status = json::integer(body, "status");
    m.lastGameNo = json::integer(body, "last_game_no");
    m.lastWinAmount = json::integer(body, "last_win_amount");
    m.winNumber = json::integer(body, "win_number");
    m.gameStatus = json::integer(body, "game_status");
    m.data = json::recordList<Data>(body, "data");
    return m;
}

Json FunLastResultModel::toJson() const {
    Json j = Json::object();
    putIf(j, "message", message);
    putIf(j, "status", status);
    putIf(j, "last_game_no", lastGameNo);
    putIf(j, "last_win_amount", lastWinAmount);
    putIf(j, "win_number", winNumber);
    putIf(j, "game_status", gameStatus);
    if (data) j["data"] = json::recordArray(*data);
    return j;
}

// --- history -----------------------------------------------------------------------------------

double FunBetHistoryData::winAmountValue() const {
    if (!winAmount) return 0;
    bool ok = false;
    const double v = winAmount->trimmed().toDouble(&ok);
    return ok ? v : 0;
}

FunBetHistoryData FunBetHistoryData::fromJson(const Json& obj) {
    FunBetHistoryData d;
    d.gamesNo = json::integer(obj, "games_no");
    d.winNumber = json::integer(obj, "win_number");
    d.amount = json::textForm(obj, "amount");
    d.winAmount = json::textForm(obj, "win_amount");
    return d;
}

Json FunBetHistoryData::toJson() const {
    Json j = Json::object();
    putIf(j, "games_no", gamesNo);
    putIf(j, "win_number", winNumber);
    putIf(j, "amount", amount);
    putIf(j, "win_amount", winAmount);
    return j;
}

std::optional<FunBetHistoryModel> FunBetHistoryModel::fromJson(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    // A member that is there with another type than the answer's own is a wrong shape.
    const auto wrongType = [&body](const char* key, bool (Json::*is)() const noexcept) {
        auto it = body.find(key);
        return it != body.end() && !((*it).*is)();
    };
    if (wrongType("status", &Json::is_number_integer) ||
        wrongType("result_count", &Json::is_number_integer) || wrongType("data", &Json::is_array))
        return std::nullopt;
    if (auto it = body.find("data"); it != body.end())
        for (const Json& e : *it)
            if (!e.is_object()) return std::nullopt;
    FunBetHistoryModel m;
    m.message = json::textForm(body, "message");
    m.status = json::integer(body, "status");
    m.resultCount = json::integer(body, "result_count");
    m.data = json::recordList<FunBetHistoryData>(body, "data");
    return m;
}

Json FunBetHistoryModel::toJson() const {
    Json j = Json::object();
    putIf(j, "message", message);
    putIf(j, "status", status);
    putIf(j, "result_count", resultCount);
    if (data) j["data"] = json::recordArray(*data);
    return j;
}

}  // namespace kavra
