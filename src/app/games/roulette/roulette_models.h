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

// The answer of the last-results call. Every member may be absent; members are kept as sent
// and written back in the same order, absent ones as null and an absent "data" left out.
struct RouletteLastResultModel : json::FieldAnswer<RouletteLastResultModel> {
    // One settled round: "id", "games_no" (an integer), "number" (the winning number, shown as
    // text: "00", "17"), "index" (its position in the wheel table, an integer), "status", "time".
    struct Data : json::FieldRecord<Data> {
        std::optional<Json> id, gamesNo, number, index, status, time;
        static constexpr auto fields() { return games::resultRecordFields<Data>(); }

        // The number as text: a text as it is, a number printed, "null" without one.
        QString numberText() const;
    };

    std::optional<Json> message;
    std::optional<bool> success;
    std::optional<Json> lastWinAmount;
    std::optional<std::vector<Data>> data;

    static constexpr auto fields() {
        using M = RouletteLastResultModel;
        return std::tuple{json::field("message", &M::message), json::field("success", &M::success),
                          json::field("last_win_amount", &M::lastWinAmount),
                          json::field("data", &M::data).omitted()};
    }

    bool isSuccess() const { return success.value_or(false); }
    // The message as a notice shows it: its text form, "null" when there is none.
    QString messageText() const;
};

// The answer of the bet-history call, read and written like the last results.
struct RouletteGameHistoryModel : json::FieldAnswer<RouletteGameHistoryModel> {
    // One bet of the player's; "win_amount" is a number or a text holding one.
    struct Data : json::FieldRecord<Data> {
        std::optional<Json> gamesNo, winNumber, gameId, amount, winAmount, id;

        static constexpr auto fields() {
            using json::field;
            return std::tuple{
                field("games_no", &Data::gamesNo),     field("win_number", &Data::winNumber),
                field("game_id", &Data::gameId),       field("amount", &Data::amount),
                field("win_amount", &Data::winAmount), field("id", &Data::id)};
        }
        // The win as a number: a number as it is, a text read as a decimal, else 0.
        double winAmountValue() const;
    };

    std::optional<Json> message;
    std::optional<bool> success;
    std::optional<Json> resultCount;
    std::optional<std::vector<Data>> data;

    static constexpr auto fields() {
        using M = RouletteGameHistoryModel;
        return std::tuple{json::field("message", &M::message), json::field("success", &M::success),
                          json::field("result_count", &M::resultCount),
                          json::field("data", &M::data).omitted()};
    }
    QString toString() const { return json::dumpCompact(toJson()); }
};

// A member's text form for a cell or a notice: a text as it is, anything else printed,
// `fallback` when absent or null.
QString textOf(const std::optional<Json>& member, const QString& fallback);

}  // namespace kavra
