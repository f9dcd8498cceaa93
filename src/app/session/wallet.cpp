/*
 * Keeps a balance as an integer count of ten-thousandths of a point and converts it from and to
 * JSON, text and whole points. Arithmetic goes through two saturating helpers, so a result out of
 * range sticks at the nearest limit instead of wrapping. Parsing is stricter and yields no value
 * when a number does not fit.
 */
#include "app/session/wallet.h"

#include <cmath>
#include <limits>

namespace kavra {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 out = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? kMax : kMin;
    return out;
}

qint64 saturatingMul(qint64 a, qint64 b) {
    qint64 out = 0;
    if (__builtin_mul_overflow(a, b, &out)) return (a < 0) != (b < 0) ? kMin : kMax;
    return out;
}

}  // namespace

Wallet Wallet::fromPoints(qint64 points) {
    return Wallet(saturatingMul(points, kUnitsPerPoint));
}

std::optional<Wallet> Wallet::fromJson(const Json& value) {
    // Unsigned values come first because the JSON library also reports them as integers, and a
    // large one read as signed would turn negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax / kUnitsPerPoint)) return std::nullopt;
        return Wallet(static_cast<qint64>(u) * kUnitsPerPoint);
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i > kMax / kUnitsPerPoint || i < kMin / kUnitsPerPoint) return std::nullopt;
        return Wallet(i * kUnitsPerPoint);
    }
    if (value.is_number_float()) {
        const double scaled = value.get<double>() * kUnitsPerPoint;
        // 2^63 is exactly representable; anything at or past it does not fit.
        constexpr double kLimit = 9223372036854775808.0;
        if (!std::isfinite(scaled) || scaled >= kLimit || scaled < -kLimit) return std::nullopt;
        // Rounding rather than truncating absorbs binary error: 99.99 becomes 999900 units even if
        // the product lands slightly below.
        return Wallet(std::llround(scaled));
    }
    return std::nullopt;
}

QString Wallet::text() const {
    constexpr qint64 kUnitsPerCent = kUnitsPerPoint / 100;
    const bool negative = units_ < 0;
    // Work on the magnitude as unsigned so that the most negative value is no special case.
    const quint64 magnitude =
        negative ? static_cast<quint64>(-(units_ + 1)) + 1 : static_cast<quint64>(units_);
    // Adding half a cent before dividing rounds the magnitude half up: 12350 units give 124 cents,
    // "1.24", while 12349 give "1.23".
    const quint64 cents = (magnitude + kUnitsPerCent / 2) / kUnitsPerCent;
    const QString digits = QStringLiteral("%1.%2")
                               .arg(cents / 100)
                               .arg(static_cast<uint>(cents % 100), 2, 10, QLatin1Char('0'));
    // A tiny debt that rounds to nothing loses its sign: -49 units print "0.00", -50 print
    // "-0.01".
    return negative && cents != 0 ? QLatin1Char('-') + digits : digits;
}

Json Wallet::toJson() const {
    if (units_ % kUnitsPerPoint == 0) return Json(units_ / kUnitsPerPoint);
    return Json(toDouble());
}

Wallet& Wallet::operator+=(qint64 points) {
    units_ = saturatingAdd(units_, saturatingMul(points, kUnitsPerPoint));
    return *this;
}

Wallet& Wallet::operator-=(qint64 points) {
    // Negating the most negative count would overflow; subtracting it saturates upwards.
    if (points == kMin) {
        units_ = kMax;
        return *this;
    }
    return *this += -points;
}

int Wallet::compare(qint64 points) const {
    // Compare whole parts first (floor division), then the remaining fraction, so that no
    // multiplication can overflow.
    qint64 whole = units_ / kUnitsPerPoint;
    qint64 rest = units_ % kUnitsPerPoint;
    // C++ division truncates towards zero, so negatives are shifted to a floor: -5000 units become
    // whole -1 and rest 5000, which compares below 0 points.
    if (rest < 0) {
        whole -= 1;
        rest += kUnitsPerPoint;
    }
    if (whole != points) return whole < points ? -1 : 1;
    return rest > 0 ? 1 : 0;
}

}  // namespace kavra
