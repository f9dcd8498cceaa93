#pragma once

#include "app/net/json.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavra {

// The answer of the bet-history call. Every member may be absent; a member of the wrong type
// reads as absent ("any" members are kept as sent). Writes itself back in the same order.
struct Timer36GHModel {
    // One settled bet.
    struct Data {
        std::optional<Json> gamesNo;      // "games_no", shown as text
        std::optional<qint64> winNumber;  // "win_number"
        std::optional<qint64> gameId;     // "game_id", the position code
        std::optional<Json> amount;       // the stake
        std::optional<Json> winAmount;    // "win_amount", what came back

        static Data fromJson(const Json& obj);
        // "games_no", "win_number", "game_id", "amount", "win_amount"; absent ones as null.
        Json toJson() const;

        // The win as a number for highlighting: a JSON number as it is, text read as a decimal
        // number, anything unreadable as 0.
        double winAmountValue() const;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<qint64> resultCount;  // "result_count"
    std::optional<std::vector<Data>> data;

    static std::optional<Timer36GHModel> fromJson(const Json& body);
    // "message", "success", "result_count" (absent ones as null), then "data" if present.
    Json toJson() const;
    // For the response's text form.
    QString toString() const { return json::dumpCompact(toJson()); }
};

using Zevar36GHModel = Timer36GHModel;

}  // namespace kavra
