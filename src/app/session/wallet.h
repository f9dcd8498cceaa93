#pragma once

#include "app/net/json.h"

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace kavra {

// The player's point balance. The server sends it as a JSON integer or real number; it is
// held as a whole count of ten-thousandths of a point, so integer balances stay exact, real
// ones keep four decimals (ample for the two shown), and the comparison with whole-point chip
// values never suffers from binary rounding. Arithmetic saturates instead of overflowing.
class Wallet {
public:
    static constexpr qint64 kUnitsPerPoint = 10000;

    constexpr Wallet() = default;

    static Wallet fromPoints(qint64 points);
    // A JSON number (integer or real) within range; anything else (text, null, too large) is
    // no balance at all.
    static std::optional<Wallet> fromJson(const Json& value);

    qint64 units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / kUnitsPerPoint; }
    // Whole points, the fraction dropped towards zero.
    qint64 wholePoints() const { return units_ / kUnitsPerPoint; }
    // The balance with exactly two decimals, rounded half away from zero: 1250 -> "1250.00",
    // 99.5 -> "99.50", -5 -> "-5.00".
    QString text() const;
    // Back to JSON: an integer when whole, a real number otherwise.
    Json toJson() const;

    Wallet& operator+=(qint64 points);
    Wallet& operator-=(qint64 points);

    friend bool operator==(const Wallet&, const Wallet&) = default;
    friend std::strong_ordering operator<=>(const Wallet&, const Wallet&) = default;
    friend bool operator==(const Wallet& w, qint64 points) { return w.compare(points) == 0; }
    friend std::strong_ordering operator<=>(const Wallet& w, qint64 points) {
        return w.compare(points) <=> 0;
    }

private:
    constexpr explicit Wallet(qint64 units) : units_(units) {}
    // Negative, zero or positive as the balance is below, at or above `points`.
    int compare(qint64 points) const;

    qint64 units_ = 0;
};

}  // namespace kavra
