/*
 * Converts the last-results answer from JSON to a struct and back. Decoding checks the outer
 * object, then recordList makes one Data for each entry of "data"; encoding walks the same
 * structure the other way.
 */
#include "app/games/timer36/timer36_last_result_model.h"

#include "app/games/common/result_record.h"
#include "app/games/timer36/timer36_model_json.h"

namespace kavra {

using timer36::anyMember;
using timer36::orNull;
using timer36::recordArray;
using timer36::recordList;

Timer36LastResultModel::Data Timer36LastResultModel::Data::fromJson(const Json& obj) {
    Data d;
    d.id = json::integer(obj, "id");
    d.gamesNo = json::integer(obj, "games_no");
    d.number = json::integer(obj, "number");
    d.index = json::integer(obj, "index");
    d.status = json::integer(obj, "status");
    d.time = json::text(obj, "time");
    return d;
}

Json Timer36LastResultModel::Data::toJson() const {
    return games::resultRecordJson(*this);
}

std::optional<Timer36LastResultModel> Timer36LastResultModel::fromJson(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    Timer36LastResultModel m;
    // The text form, so that a message of another type can still be shown.
    m.message = json::textForm(body, "message");
    m.success = json::boolean(body, "success");
    // Kept as raw JSON because the win's type matters later: the text shown for a string is made
    // differently from that for other values.
    m.lastWinAmount = anyMember(body, "last_win_amount");
    m.data = recordList<Data>(body, "data");
    return m;
}

Json Timer36LastResultModel::toJson() const {
    Json j = Json::object();
    j["message"] = orNull(message);
    j["success"] = orNull(success);
    j["last_win_amount"] = lastWinAmount.value_or(Json());
    // Left out when absent, while the three members above are written as null. An empty list
    // counts as present and is still written.
    if (data) j["data"] = recordArray(*data);
    return j;
}

}  // namespace kavra
