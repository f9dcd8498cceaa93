#pragma once

#include "app/games/common/result_record.h"
#include "app/net/json_fields.h"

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

// One settled round: "id", "games_no" (an integer), "number" (the winning number, shown as
// text: "00", "17"), "index" (its position in the wheel table, an integer), "status", "time".
// Every member is kept as sent.
struct RouletteResultData : json::FieldRecord<RouletteResultData> {
    std::optional<Json> id, gamesNo, number, index, status, time;
    static constexpr auto fields() { return games::resultRecordFields<RouletteResultData>(); }

    // The number as text: a text as it is, a number printed, "null" without one.
    QString numberText() const;
};

// One bet of the player's; "win_amount" is a number or a text holding one.
struct RouletteBetData : json::FieldRecord<RouletteBetData> {
    std::optional<Json> gamesNo, winNumber, gameId, amount, winAmount, id;

    static constexpr auto fields() {
        using json::field;
        using D = RouletteBetData;
        return std::tuple{field("games_no", &D::gamesNo),     field("win_number", &D::winNumber),
                          field("game_id", &D::gameId),       field("amount", &D::amount),
                          field("win_amount", &D::winAmount), field("id", &D::id)};
    }
    // The win as a number: a number as it is, a text read as a decimal, else 0.
    double winAmountValue() const;
};

// The answer of the last-results call; every member is kept as sent.
struct RouletteLastResultModel
    : json::SuccessList<RouletteLastResultModel, Json, RouletteResultData> {
    std::optional<Json> lastWinAmount;
    static constexpr auto fields() { return fieldsWith("last_win_amount", &Self::lastWinAmount); }
    // The message as a notice shows it: its text form, "null" when there is none.
    QString messageText() const;
};

// The answer of the bet-history call.
struct RouletteGameHistoryModel
    : json::SuccessList<RouletteGameHistoryModel, Json, RouletteBetData> {
    std::optional<Json> resultCount;
    static constexpr auto fields() { return fieldsWith("result_count", &Self::resultCount); }
};

// A member's text form for a cell or a notice: a text as it is, anything else printed,
// `fallback` when absent or null.
QString textOf(const std::optional<Json>& member, const QString& fallback);

}  // namespace kavra
