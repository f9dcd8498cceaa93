/*
 * Turns the server's roulette answers into models and back into JSON. A body enters through a
 * model's fromJson, which reads the top-level members and has the rows built by Data::fromJson;
 * toJson writes the members out again. Apart from the success flag, values stay as raw JSON, so a
 * number sent as text is still text when written back. Reading them as integers, decimals or
 * display text comes later, through StrictInt, winAmountValue and textOf.
 */
#include "app/games/roulette/roulette_models.h"

#include "app/games/common/result_record.h"
#include "app/net/json_records.h"

#include <cstdint>

namespace kavra {

using json::anyMember;
using json::recordArray;
using json::recordList;

namespace {
// A member that was absent is written as null, so its key still appears in the output.
Json orNull(const std::optional<Json>& v) {
    return v.value_or(Json());
}
}  // namespace

// Accepts JSON integers only: 17 gives Integer 17, while "17", 17.0 and true are Malformed, since
// nothing is parsed from text or rounded.
StrictInt StrictInt::of(const std::optional<Json>& member) {
    if (!member || member->is_null()) return {};
    if (member->is_number_integer()) {
        // An unsigned value above INT64_MAX does not fit qint64; without this test
        // 9223372036854775808 would come out negative.
        if (member->is_number_unsigned() && member->get<quint64>() > quint64(INT64_MAX))
            return {State::Malformed, 0};
        return {State::Integer, member->get<qint64>()};
    }
    return {State::Malformed, 0};
}

// Lets the caller choose a default without hiding bad input: orIfAbsent(0) gives 0 for a missing
// member but nothing for "x".
std::optional<qint64> StrictInt::orIfAbsent(qint64 absent) const {
    switch (state) {
        case State::Absent:
            return absent;
        case State::Integer:
            return value;
        case State::Malformed:
            break;
    }
    return std::nullopt;
}

QString textOf(const std::optional<Json>& member, const QString& fallback) {
    if (!member || member->is_null()) return fallback;
    // Taken out directly because a JSON dump would keep the quotes. An empty text stays empty and
    // does not become the fallback.
    if (member->is_string()) return QString::fromStdString(member->get<std::string>());
    return json::dumpCompact(*member);
}

// --- last results ------------------------------------------------------------------------------

RouletteLastResultModel::Data RouletteLastResultModel::Data::fromJson(const Json& obj) {
    Data d;
    d.id = anyMember(obj, "id");
    d.gamesNo = anyMember(obj, "games_no");
    d.number = anyMember(obj, "number");
    d.index = anyMember(obj, "index");
    d.status = anyMember(obj, "status");
    d.time = anyMember(obj, "time");
    return d;
}

Json RouletteLastResultModel::Data::toJson() const {
    return games::resultRecordJson(*this);
}

QString RouletteLastResultModel::Data::numberText() const {
    return textOf(number, QStringLiteral("null"));
}

std::optional<RouletteLastResultModel> RouletteLastResultModel::fromJson(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    RouletteLastResultModel m;
    m.message = anyMember(body, "message");
    m.success = json::boolean(body, "success");
    m.lastWinAmount = anyMember(body, "last_win_amount");
    m.data = recordList<Data>(body, "data");
    return m;
}

Json RouletteLastResultModel::toJson() const {
    Json j = Json::object();
    j["message"] = orNull(message);
    j["success"] = success ? Json(*success) : Json();
    j["last_win_amount"] = orNull(lastWinAmount);
    // An absent list leaves its key out, where the members above fall back to null.
    if (data) j["data"] = recordArray(*data);
    return j;
}

QString RouletteLastResultModel::messageText() const {
    return textOf(message, QStringLiteral("null"));
}

// --- bet history -------------------------------------------------------------------------------

RouletteGameHistoryModel::Data RouletteGameHistoryModel::Data::fromJson(const Json& obj) {
    Data d;
    d.gamesNo = anyMember(obj, "games_no");
    d.winNumber = anyMember(obj, "win_number");
    d.gameId = anyMember(obj, "game_id");
    d.amount = anyMember(obj, "amount");
    d.winAmount = anyMember(obj, "win_amount");
    d.id = anyMember(obj, "id");
    return d;
}

Json RouletteGameHistoryModel::Data::toJson() const {
    Json j = Json::object();
    j["games_no"] = orNull(gamesNo);
    j["win_number"] = orNull(winNumber);
    j["game_id"] = orNull(gameId);
    j["amount"] = orNull(amount);
    j["win_amount"] = orNull(winAmount);
    j["id"] = orNull(id);
    return j;
}

double RouletteGameHistoryModel::Data::winAmountValue() const {
    if (!winAmount || winAmount->is_null()) return 0;
    if (winAmount->is_number()) return winAmount->get<double>();
    bool ok = false;
    // The text is trimmed and read with a decimal point whatever the locale: " 12.50 " gives 12.5,
    // while "1,250" and "abc" fail and count as 0.
    const double v = textOf(winAmount, QString()).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

std::optional<RouletteGameHistoryModel> RouletteGameHistoryModel::fromJson(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    RouletteGameHistoryModel m;
    m.message = anyMember(body, "message");
    m.success = json::boolean(body, "success");
    m.resultCount = anyMember(body, "result_count");
    m.data = recordList<Data>(body, "data");
    return m;
}

Json RouletteGameHistoryModel::toJson() const {
    Json j = Json::object();
    j["message"] = orNull(message);
    j["success"] = success ? Json(*success) : Json();
    j["result_count"] = orNull(resultCount);
    if (data) j["data"] = recordArray(*data);
    return j;
}

}  // namespace kavra
