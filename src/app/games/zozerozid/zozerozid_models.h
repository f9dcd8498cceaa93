#pragma once

#include "app/net/json.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavra {

// The answer of the last-result call. Every member may be absent; a member of the wrong type
// reads as absent. Writes itself back with the same keys in the same order.
struct FunLastResultModel {
    // One drawn round; the first record of an answer is the round just drawn.
    struct Data {
        std::optional<qint64> id;
        std::optional<Json> gameId;  // "game_id", any JSON value, kept as sent
        std::optional<qint64> gamesNo;
        std::optional<qint64> number;  // the winning number, 0 to 9
        std::optional<qint64> status;
        std::optional<QString> time;
        std::optional<qint64> index;  // the wheel sector, 0 to 19
        static Data fromJson(const Json& obj);
        Json toJson() const;  // "id", "game_id", "games_no", "number", "status", "time", "index"
    };

    std::optional<QString> message;
    std::optional<qint64> status;
    std::optional<qint64> lastGameNo;
    std::optional<qint64> lastWinAmount;
    std::optional<qint64> winNumber;
    std::optional<qint64> gameStatus;
    std::optional<std::vector<Data>> data;

    // Any JSON object decodes; anything else is no answer.
    static std::optional<FunLastResultModel> fromJson(const Json& body);
    // Only the members that were there, in the order "message", "status", "last_game_no",
    // "last_win_amount", "win_number", "game_status", "data".
    Json toJson() const;
    bool isOk() const { return status == 200; }
};

// One settled bet of the player.
struct FunBetHistoryData {
    std::optional<qint64> gamesNo;
    std::optional<qint64> winNumber;
    std::optional<QString> amount;     // the text form of whatever the server sent
    std::optional<QString> winAmount;  // likewise
    // The win as a number: 0 when absent or not a number ("0.00" is 0).
    double winAmountValue() const;
    bool isWin() const { return winAmountValue() > 0; }
    static FunBetHistoryData fromJson(const Json& obj);
    Json toJson() const;  // "games_no", "win_number", "amount", "win_amount"
};

// The answer of the history call.
struct FunBetHistoryModel {
    std::optional<QString> message;
    std::optional<qint64> status;
    std::optional<qint64> resultCount;
    std::optional<std::vector<FunBetHistoryData>> data;
    // A JSON object whose present members have their types; anything else is no answer, so a
    // history of the wrong shape shows as an error.
    static std::optional<FunBetHistoryModel> fromJson(const Json& body);
    Json toJson() const;  // "message", "status", "result_count", "data" (present ones)
    bool isOk() const { return status == 200; }
};

}  // namespace kavra
