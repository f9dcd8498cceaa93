#pragma once

#include "app/net/json.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavra {

// An integer member as the roulette reads it: absent (or null), an integer, or something else,
// which is malformed. A malformed value ends the handling where it is first used.
struct StrictInt {
    enum class State { Absent, Integer, Malformed };
    State state = State::Absent;
    qint64 value = 0;

    static StrictInt of(const std::optional<Json>& member);
    // The value, `absent` when there is none; nothing when malformed.
    std::optional<qint64> orIfAbsent(qint64 absent) const;
};

// The answer of the last-results call. Every member may be absent; members are kept as sent
// and written back in the same order.
struct RouletteLastResultModel {
    // One settled round.
    struct Data {
        std::optional<Json> id;
        std::optional<Json> gamesNo;  // "games_no", an integer
        std::optional<Json> number;   // the winning number, shown as text ("00", "17")
        std::optional<Json> index;    // its position in the wheel table, an integer
        std::optional<Json> status;
        std::optional<Json> time;

        static Data fromJson(const Json& obj);
        Json toJson() const;  // "id", "games_no", "number", "index", "status", "time"

        // The number as text: a text as it is, a number printed, "null" without one.
        QString numberText() const;
    };

    std::optional<Json> message;
    std::optional<bool> success;
    std::optional<Json> lastWinAmount;  // "last_win_amount"
    std::optional<std::vector<Data>> data;

    static std::optional<RouletteLastResultModel> fromJson(const Json& body);
    Json toJson() const;  // "message", "success", "last_win_amount", then "data" if present

    bool isSuccess() const { return success.value_or(false); }
    // The message as a notice shows it: its text form, "null" when there is none.
    QString messageText() const;
};

// The answer of the bet-history call.
struct RouletteGameHistoryModel {
    // One bet of the player's.
    struct Data {
        std::optional<Json> gamesNo;    // "games_no"
        std::optional<Json> winNumber;  // "win_number"
        std::optional<Json> gameId;     // "game_id"
        std::optional<Json> amount;
        std::optional<Json> winAmount;  // "win_amount": a number or a text holding one
        std::optional<Json> id;

        static Data fromJson(const Json& obj);
        Json toJson() const;  // "games_no", "win_number", "game_id", "amount", "win_amount", "id"
        // The win as a number: a number as it is, a text read as a decimal, else 0.
        double winAmountValue() const;
    };

    std::optional<Json> message;
    std::optional<bool> success;
    std::optional<Json> resultCount;  // "result_count"
    std::optional<std::vector<Data>> data;

    static std::optional<RouletteGameHistoryModel> fromJson(const Json& body);
    Json toJson() const;
    QString toString() const { return json::dumpCompact(toJson()); }
};

// A member's text form for a cell or a notice: a text as it is, anything else printed,
// `fallback` when absent or null.
QString textOf(const std::optional<Json>& member, const QString& fallback);

}  // namespace kavra
