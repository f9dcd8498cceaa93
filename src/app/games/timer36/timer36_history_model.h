#pragma once

#include "app/net/json_fields.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavra {

// The answer of the bet-history call. Every member may be absent; a member of the wrong type
// reads as absent ("any" members are kept as sent). Writes itself back in the same order,
// absent ones as null and an absent "data" left out.
struct Timer36GHModel : json::FieldAnswer<Timer36GHModel> {
    // One settled bet: "games_no" (shown as text), "win_number", "game_id" (the position
    // code), "amount" (the stake), "win_amount" (what came back).
    struct Data : json::FieldRecord<Data> {
        std::optional<Json> gamesNo;
        std::optional<qint64> winNumber, gameId;
        std::optional<Json> amount, winAmount;

        static constexpr auto fields() {
            using json::field;
            return std::tuple{field("games_no", &Data::gamesNo),
                              field("win_number", &Data::winNumber),
                              field("game_id", &Data::gameId), field("amount", &Data::amount),
                              field("win_amount", &Data::winAmount)};
        }
        // The win as a number for highlighting: a JSON number as it is, text read as a decimal
        // number, anything unreadable as 0.
        double winAmountValue() const;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<qint64> resultCount;
    std::optional<std::vector<Data>> data;

    static constexpr auto fields() {
        using M = Timer36GHModel;
        return std::tuple{
            json::field("message", &M::message).asTextForm(), json::field("success", &M::success),
            json::field("result_count", &M::resultCount), json::field("data", &M::data).omitted()};
    }
    // For the response's text form.
    QString toString() const { return json::dumpCompact(toJson()); }
};

using Zevar36GHModel = Timer36GHModel;

}  // namespace kavra
