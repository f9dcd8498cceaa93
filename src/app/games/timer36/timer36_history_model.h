#pragma once

#include "app/net/json_fields.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavra {

// One settled bet: "games_no" (any, shown as text), "win_number", "game_id" (the position
// code), "amount" (the stake, any) and "win_amount" (what came back, any). A member of the
// wrong type reads as absent.
struct Timer36BetData : json::FieldRecord<Timer36BetData> {
    std::optional<Json> gamesNo;
    std::optional<qint64> winNumber, gameId;
    std::optional<Json> amount, winAmount;

    static constexpr auto fields() {
        using json::field;
        using D = Timer36BetData;
        return std::tuple{field("games_no", &D::gamesNo), field("win_number", &D::winNumber),
                          field("game_id", &D::gameId), field("amount", &D::amount),
                          field("win_amount", &D::winAmount)};
    }
    // The win as a number for highlighting: a JSON number as it is, text read as a decimal
    // number, anything unreadable as 0.
    double winAmountValue() const;
};

// The answer of the bet-history call.
struct Timer36GHModel : json::SuccessList<Timer36GHModel, QString, Timer36BetData> {
    std::optional<qint64> resultCount;
    static constexpr auto fields() { return fieldsWith("result_count", &Self::resultCount); }
};

using Zevar36GHModel = Timer36GHModel;

}  // namespace kavra
