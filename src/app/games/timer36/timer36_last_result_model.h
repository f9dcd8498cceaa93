#pragma once

#include "app/games/common/result_record.h"
#include "app/net/json_fields.h"

#include <optional>
#include <vector>

namespace kavra {

// The answer of the last-results call. Every member may be absent; a member of the wrong type
// reads as absent. Writes itself back with the same members in the same order, absent ones as
// null and an absent "data" left out.
struct Timer36LastResultModel : json::FieldAnswer<Timer36LastResultModel> {
    // One settled round: "id", "games_no", "number" (the winning number), "index" (its
    // position in the wheel table), "status" (0 red, 1 black, 2 zero), "time". A non-object
    // reads as an entry with every member absent.
    struct Data : json::FieldRecord<Data> {
        std::optional<qint64> id, gamesNo, number, index, status;
        std::optional<QString> time;
        static constexpr auto fields() { return games::resultRecordFields<Data>(); }
    };

    std::optional<QString> message;  // in its text form, so that any message can be shown
    std::optional<bool> success;
    std::optional<Json> lastWinAmount;  // any JSON value, kept as sent
    std::optional<std::vector<Data>> data;

    static constexpr auto fields() {
        using M = Timer36LastResultModel;
        return std::tuple{json::field("message", &M::message).asTextForm(),
                          json::field("success", &M::success),
                          json::field("last_win_amount", &M::lastWinAmount),
                          json::field("data", &M::data).omitted()};
    }

    bool isSuccess() const { return success.value_or(false); }
};

// Zevar 36's answer has the same shape.
using Zevar36LastResultModel = Timer36LastResultModel;

}  // namespace kavra
