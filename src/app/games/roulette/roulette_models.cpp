/*
 * Reads loosely typed JSON members: integers strictly, with absent and malformed kept apart, and
 * texts leniently, with a fallback for what is missing.
 */
#include "app/games/roulette/roulette_models.h"

#include "app/net/json_fields.h"

#include <cstdint>

namespace kavra {

StrictInt StrictInt::of(const std::optional<Json>& member) {
    if (!member || member->is_null()) return {};
    if (member->is_number_integer()) {
        // An unsigned value above the signed 64-bit maximum, such as 9223372036854775808, would
        // not survive the conversion to qint64, so it counts as malformed.
        if (member->is_number_unsigned() && member->get<quint64>() > quint64(INT64_MAX))
            return {State::Malformed, 0};
        return {State::Integer, member->get<qint64>()};
    }
    // Texts and fractions end here, so "17" and 17.0 are both malformed.
    return {State::Malformed, 0};
}

std::optional<qint64> StrictInt::orIfAbsent(qint64 absent) const {
    switch (state) {
        case State::Absent:
            return absent;
        case State::Integer:
            return value;
        case State::Malformed:
            break;
    }
    return std::nullopt;
}

QString textOf(const std::optional<Json>& member, const QString& fallback) {
    if (!member || member->is_null()) return fallback;
    // A JSON dump would put quotes round a text, so "00" is taken directly and shows as 00.
    if (member->is_string()) return QString::fromStdString(member->get<std::string>());
    return json::dumpCompact(*member);
}

// --- last results ------------------------------------------------------------------------------

QString RouletteResultData::numberText() const {
    return textOf(number, QStringLiteral("null"));
}

QString RouletteLastResultModel::messageText() const {
    return textOf(message, QStringLiteral("null"));
}

// --- bet history -------------------------------------------------------------------------------

double RouletteBetData::winAmountValue() const {
    if (!winAmount || winAmount->is_null()) return 0;
    if (winAmount->is_number()) return winAmount->get<double>();
    bool ok = false;
    // The text " 12.50 " gives 12.5; "0.00" and a text that is no number both give 0.
    const double v = textOf(winAmount, QString()).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

}  // namespace kavra
