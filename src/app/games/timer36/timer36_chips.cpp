/*
 * Holds the table of chips, pairing each one's value with its short label and picture, built once
 * and shared by reference.
 */
#include "app/games/timer36/timer36_chips.h"

namespace kavra::timer36 {

const std::array<CoinModel, kChipCount>& coins() {
    // Keep the rows in step with kChipCount: one too many does not compile, but one too few can
    // leave a blank chip at the end.
    static const std::array<CoinModel, kChipCount> chips{{
        {2, QStringLiteral("2"), QStringLiteral("assets/timer_36/two.png")},
        {5, QStringLiteral("5"), QStringLiteral("assets/timer_36/five.png")},
        {10, QStringLiteral("10"), QStringLiteral("assets/timer_36/ten.png")},
        {50, QStringLiteral("50"), QStringLiteral("assets/timer_36/fifty.png")},
        {100, QStringLiteral("100"), QStringLiteral("assets/timer_36/one_h.png")},
        {500, QStringLiteral("500"), QStringLiteral("assets/timer_36/five_h.png")},
        {1000, QStringLiteral("1k"), QStringLiteral("assets/timer_36/one_k.png")},
        {3000, QStringLiteral("3k"), QStringLiteral("assets/timer_36/three_k.png")},
    }};
    return chips;
}

}  // namespace kavra::timer36
