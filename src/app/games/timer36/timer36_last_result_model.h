#pragma once

#include "app/net/json.h"

#include <optional>
#include <vector>

namespace kavra {

// The answer of the last-results call. Every member may be absent; a member of the wrong type
// reads as absent. Writes itself back with the same members in the same order.
struct Timer36LastResultModel {
    // One settled round.
    struct Data {
        std::optional<qint64> id;
        std::optional<qint64> gamesNo;  // "games_no"
        std::optional<qint64> number;   // winning number
        std::optional<qint64> index;    // its position in the wheel table
        std::optional<qint64> status;   // 0 red, 1 black, 2 zero
        std::optional<QString> time;

        // A non-object reads as an entry with every member absent.
        static Data fromJson(const Json& obj);
        // "id", "games_no", "number", "index", "status", "time"; absent members as null.
        Json toJson() const;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<Json> lastWinAmount;  // "last_win_amount", any JSON value, kept as sent
    std::optional<std::vector<Data>> data;

    // Any JSON object decodes ("data" only when it is an array); anything else is no answer.
    static std::optional<Timer36LastResultModel> fromJson(const Json& body);
    // "message", "success", "last_win_amount" (absent ones as null), then "data" if present.
    Json toJson() const;

    bool isSuccess() const { return success.value_or(false); }
};

// Zevar 36's answer has the same shape.
using Zevar36LastResultModel = Timer36LastResultModel;

}  // namespace kavra
