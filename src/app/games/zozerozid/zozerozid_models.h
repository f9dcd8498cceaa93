#pragma once

#include "app/net/json_fields.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavra {

// The answer of the last-result call. Every member may be absent; a member of the wrong type
// reads as absent. Writes itself back with the same keys in the same order, each only when it
// was there, so that a record keeps its own set of keys.
struct FunLastResultModel : json::FieldAnswer<FunLastResultModel> {
    // One drawn round; the first record of an answer is the round just drawn.
    struct Data : json::FieldRecord<Data> {
        std::optional<qint64> id;
        std::optional<Json> gameId;  // any JSON value, kept as sent
        std::optional<qint64> gamesNo;
        std::optional<qint64> number;  // the winning number, 0 to 9
        std::optional<qint64> status;
        std::optional<QString> time;
        std::optional<qint64> index;  // the wheel sector, 0 to 19

        static constexpr auto fields() {
            using json::field;
            return json::allOmitted(
                std::tuple{field("id", &Data::id), field("game_id", &Data::gameId),
                           field("games_no", &Data::gamesNo), field("number", &Data::number),
                           field("status", &Data::status), field("time", &Data::time),
                           field("index", &Data::index)});
        }
    };

    std::optional<QString> message;
    std::optional<qint64> status, lastGameNo, lastWinAmount, winNumber, gameStatus;
    std::optional<std::vector<Data>> data;

    static constexpr auto fields() {
        using M = FunLastResultModel;
        using json::field;
        return json::allOmitted(std::tuple{
            field("message", &M::message).asTextForm(), field("status", &M::status),
            field("last_game_no", &M::lastGameNo), field("last_win_amount", &M::lastWinAmount),
            field("win_number", &M::winNumber), field("game_status", &M::gameStatus),
            field("data", &M::data)});
    }
    bool isOk() const { return status == 200; }
};

// One settled bet of the player; the amounts are the text form of whatever the server sent.
struct FunBetHistoryData : json::FieldRecord<FunBetHistoryData> {
    std::optional<qint64> gamesNo, winNumber;
    std::optional<QString> amount, winAmount;

    static constexpr auto fields() {
        using M = FunBetHistoryData;
        using json::field;
        return json::allOmitted(std::tuple{field("games_no", &M::gamesNo),
                                           field("win_number", &M::winNumber),
                                           field("amount", &M::amount).asTextForm(),
                                           field("win_amount", &M::winAmount).asTextForm()});
    }
    // The win as a number: 0 when absent or not a number ("0.00" is 0).
    double winAmountValue() const;
    bool isWin() const { return winAmountValue() > 0; }
};

// The answer of the history call, written back like the last result.
struct FunBetHistoryModel : json::FieldAnswer<FunBetHistoryModel> {
    std::optional<QString> message;
    std::optional<qint64> status, resultCount;
    std::optional<std::vector<FunBetHistoryData>> data;

    static constexpr auto fields() {
        using M = FunBetHistoryModel;
        using json::field;
        return json::allOmitted(
            std::tuple{field("message", &M::message).asTextForm(), field("status", &M::status),
                       field("result_count", &M::resultCount), field("data", &M::data)});
    }
    // A JSON object whose present members have their types; anything else is no answer, so a
    // history of the wrong shape shows as an error.
    static std::optional<FunBetHistoryModel> fromJson(const Json& body);
    bool isOk() const { return status == 200; }
};

}  // namespace kavra
