#pragma once

#include "app/games/common/result_record.h"
#include "app/net/json_fields.h"

#include <optional>
#include <vector>

namespace kavra {

// One settled round: "id", "games_no", "number" (the winning number), "index" (its position
// in the wheel table), "status" (0 red, 1 black, 2 zero), "time". A member of the wrong type
// reads as absent; a non-object reads as an entry with every member absent.
struct Timer36ResultData : json::FieldRecord<Timer36ResultData> {
    std::optional<qint64> id, gamesNo, number, index, status;
    std::optional<QString> time;
    static constexpr auto fields() { return games::resultRecordFields<Timer36ResultData>(); }
};

// The answer of the last-results call; "last_win_amount" is any JSON value, kept as sent.
struct Timer36LastResultModel
    : json::SuccessList<Timer36LastResultModel, QString, Timer36ResultData> {
    std::optional<Json> lastWinAmount;
    static constexpr auto fields() { return fieldsWith("last_win_amount", &Self::lastWinAmount); }
};

// Zevar 36's answer has the same shape.
using Zevar36LastResultModel = Timer36LastResultModel;

}  // namespace kavra
