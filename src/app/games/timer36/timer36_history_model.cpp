/*
 * Turns the bet-history answer from JSON into typed records and back. A list of bets passes
 * through Data one record at a time, and amounts keep their sent JSON form until a number is
 * needed for highlighting.
 */
#include "app/games/timer36/timer36_history_model.h"

#include "app/games/timer36/timer36_model_json.h"

namespace kavra {

using timer36::anyMember;
using timer36::orNull;
using timer36::recordArray;
using timer36::recordList;

Timer36GHModel::Data Timer36GHModel::Data::fromJson(const Json& obj) {
    Data d;
    d.gamesNo = anyMember(obj, "games_no");
    d.winNumber = json::integer(obj, "win_number");
    d.gameId = json::integer(obj, "game_id");
    d.amount = anyMember(obj, "amount");
    d.winAmount = anyMember(obj, "win_amount");
    return d;
}

Json Timer36GHModel::Data::toJson() const {
    Json j = Json::object();
    // An absent member becomes a default Json, which is null, so the key is written either way.
    j["games_no"] = gamesNo.value_or(Json());
    j["win_number"] = orNull(winNumber);
    j["game_id"] = orNull(gameId);
    j["amount"] = amount.value_or(Json());
    j["win_amount"] = winAmount.value_or(Json());
    return j;
}

double Timer36GHModel::Data::winAmountValue() const {
    if (!winAmount) return 0;
    if (winAmount->is_number()) return winAmount->get<double>();
    if (winAmount->is_string()) {
        bool ok = false;
        const double v =
            QString::fromStdString(winAmount->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? v : 0;
    }
    return 0;
}

std::optional<Timer36GHModel> Timer36GHModel::fromJson(const Json& body) {
    // Only a body that is no object gives no model; an empty object still gives one, with its
    // members absent.
    if (!body.is_object()) return std::nullopt;
    Timer36GHModel m;
    m.message = json::textForm(body, "message");
    m.success = json::boolean(body, "success");
    m.resultCount = json::integer(body, "result_count");
    m.data = recordList<Data>(body, "data");
    return m;
}

Json Timer36GHModel::toJson() const {
    Json j = Json::object();
    j["message"] = orNull(message);
    j["success"] = orNull(success);
    j["result_count"] = orNull(resultCount);
    if (data) j["data"] = recordArray(*data);
    return j;
}

}  // namespace kavra
