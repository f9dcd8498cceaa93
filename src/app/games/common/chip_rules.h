#pragma once

#include <QtGlobal>
#include <optional>

namespace kavra::games {

// What the wheel tables with a board (the roulette and Timer 36) say and show when a chip is
// placed, refused or accepted: spoken texts, notice pictures and sounds.
namespace msg {
inline constexpr const char* kCoinSound = "assets/sounds/coin_splash.mp3";
inline constexpr const char* kWaitNextRound = "Wait for Next Round";
inline constexpr const char* kWaitToComplete = "Please wait to complete last game";
inline constexpr const char* kWaitToCompleteImage = "assets/timer_36/wait_to_complete.png";
inline constexpr const char* kSelectChips = "Please select chips";
inline constexpr const char* kSelectChipsImage = "assets/timer_36/please_select_chips.png";
inline constexpr const char* kNotEnoughBalance = "Not enough wallet balance!";
inline constexpr const char* kGreaterThanTen = "GREATER THAN 10 RUPEES";
inline constexpr const char* kGreaterThanTenImage = "assets/timer_36/gr_than_10.png";
inline constexpr const char* kBetAccepted = "Bet accepted successfully.";
inline constexpr const char* kBetAcceptedImage = "assets/timer_36/bet_accepted.png";
inline constexpr const char* kWinNumber = "Win number is ";  // + number, space, colour word
// A tap while the round's chips are on their way: nothing is accepted yet, nothing may change.
inline constexpr const char* kSending = "Sending your bets…";
// A confirm with nothing on the table: nothing is sent.
inline constexpr const char* kNothingToSend = "Place your bets first.";
}  // namespace msg

// A chip a player puts on a board, with what the table knows at that moment.
struct ChipAttempt {
    bool playing = false;      // the round's chips are accepted by the server or on their way
    bool sending = false;      // ... on their way (a submission is out)
    bool lastSeconds = false;  // the board is locked for the end of the round
    int selectedChip = 0;
    qint64 amount = 0;
    bool walletShort = false;          // the balance is less than the chip
    bool belowOutsideMinimum = false;  // an outside field, and less than its smallest stake
};

// Why a table refuses a chip: what it says, the picture it shows (or null), and whether the
// table redraws (the chip row shows that no chip is chosen).
struct ChipRefusal {
    const char* spoken = nullptr;
    const char* picture = nullptr;
    bool redraw = false;
};

// The refusals that depend on the moment of the round (first in the order the player hears
// them), and those that depend on the chip. Split so that a table can act in between (Timer
// 36's remove mode takes a tap back after the first and before the second).
std::optional<ChipRefusal> timingRefusal(const ChipAttempt& a);
std::optional<ChipRefusal> chipRefusal(const ChipAttempt& a);

}  // namespace kavra::games
