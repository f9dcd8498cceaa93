#pragma once

#include "app/games/common/chip_rules.h"

#include "app/games/common/coin_model.h"
#include "app/games/common/phase_ticks.h"
#include "app/games/common/wheel_table.h"

#include <QColor>
#include <QString>
#include <array>

// The fixed tables of the roulette: the double-zero wheel, the chips, the position codes with
// their limits, and what the game says and shows.
namespace kavra::roulette {

inline constexpr int kPocketCount = 38;
using WheelTable = std::array<games::NamedWheelEntry, kPocketCount>;
// The pockets clockwise round the wheel picture, from pocket 0 ("0") on.
const WheelTable& wheelNumbers();
bool isWheelIndex(qint64 position);

// A chip: its value, its picture and the picture shown while it is selected.
struct Chip {
    int value = 0;
    QString image;
    QString selectedImage;
};
inline constexpr int kChipCount = 8;
const std::array<Chip, kChipCount>& coins();

// Position codes.
inline constexpr int kZero = 0;
inline constexpr int kDoubleZero = 55;
inline constexpr int kColumnTop = 37, kColumnMiddle = 38, kColumnBottom = 39;
inline constexpr int kDozen1 = 40, kDozen2 = 41, kDozen3 = 42;
inline constexpr int kHigh = 43, kOdd = 44, kRed = 45, kBlack = 46, kEven = 47, kLow = 48;
inline constexpr qint64 kPositionLimit = 5000;
inline constexpr qint64 kSmallestOutsideChip = 10;
// The whole range 37..55 asks for chips of at least 10: the outside cells and "00", not "0".
inline bool needsTenOrMore(int code) {
    return code >= 37 && code <= 55;
}

// The round's delays. They follow the server's clock of one tick a second; a test that runs
// the server's clock faster scales them with scaled(), so they fall on the same ticks.
// The ticks at which the round's phases happen.
struct PhaseTicks {
    TickPair open{52, 1};       // betting opens
    TickPair lastCall{26, 1};   // last call
    TickPair noMoreBets{9, 1};  // no more bets; the submission is re-armed
    TickPair submit{7, 1};      // automatic submission of the bets
    TickPair spin{1, 1};        // the spin phase; the wheel starts a moment later
    TickPair result{7, 2};      // the round's result is requested
};
inline constexpr PhaseTicks kTicks{};

struct Timing {
    int wheelStartMs = 1000;  // after the tick 1/1: the spin music and the wheel
    int tableClearMs = 7000;  // after the result request: the round's bets are cleared
    int announceMs = 4800;    // from the result's answer to its words, marker and strip
    Timing scaled(double factor) const;
};

// The colour a result number is shown in: red, white for black numbers, green, else grey.
QColor colourOfResult(const QString& number, const WheelTable& table);
// The colour word of the first pocket with this number text, "grey" when there is none.
QString colourWordOf(const QString& number);

namespace msg {
// The texts and pictures every table with a board shares (placing, refusing, accepting).
using namespace games::msg;
inline constexpr const char* kPlaceBets = "Place your bets";
inline constexpr const char* kPlaceBetsImage = "assets/timer_36/pace_your_bets.png";
inline constexpr const char* kLastCall = "Last Call";
inline constexpr const char* kNoMoreBets = "No more bets";
inline constexpr const char* kSpinMusic = "assets/sounds/roulette_wheel_new.mp3";
inline constexpr const char* kChipSound = "assets/sounds/placechip.mp3";
inline constexpr const char* kExceedsLimit = "Bet exceeds max limit of \u20B95000";
inline constexpr const char* kClearOnlyOnce = "You can clear bet only once!";
inline constexpr const char* kNoBetsToClear = "No bets found to clear!";
inline constexpr const char* kLastBetCleared = "Last bet cleared successfully!";
inline constexpr const char* kNoCancelLate = "You cannot cancel bet in the last 10 seconds!";
inline constexpr const char* kCantLeave =
    "Can't leave the game, Please wait to complete this round.";
}  // namespace msg

}  // namespace kavra::roulette
