#pragma once

#include "app/games/timer36/timer36_controller.h"
#include "app/shell/app_context.h"

namespace kavra::bench {

// What a Timer 36 table shows while a frame is timed.
enum class Timer36Scene { Idle, Coins30, WheelsSpinning };

// Thirty coins over every kind of place: numbers, splits, corners, streets, lines, outside
// fields and track fields, of 10, 50 and 100 points in turn.
inline void placeThirtyCoins(Timer36Controller& c, AppContext& ctx) {
    static constexpr int kCodes[30] = {17,  0,   23,  1,   37,  38,  39,  40,  41,  42,
                                       43,  44,  45,  46,  47,  48,  101, 112, 147, 113,
                                       114, 135, 149, 183, 184, 205, 170, 160, 126, 175};
    for (int i = 0; i < 30; ++i) {
        const int amount = (i % 3 == 0) ? 10 : (i % 3 == 1) ? 50 : 100;
        c.chooseChip(amount);
        c.activeSingleBet(kCodes[i], amount, ctx);
    }
}

}  // namespace kavra::bench
