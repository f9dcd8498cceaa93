#pragma once

#include "app/games/common/chip_rules.h"

// What the Timer 36 games say and show: spoken texts, notice pictures and sounds.
namespace kavra::timer36::msg {
// The texts and pictures every table with a board shares (placing, refusing, accepting).
using namespace games::msg;

// Round phases.
inline constexpr const char* kPlaceBets = "Please your bets";
inline constexpr const char* kPlaceBetsImage = "assets/timer_36/pace_your_bets.png";
inline constexpr const char* kLastCall = "Last Call";
inline constexpr const char* kLastCallImage = "assets/timer_36/last_call.png";
inline constexpr const char* kNoMoreBets = "No more bets";
inline constexpr const char* kNoMoreBetsImage = "assets/timer_36/no_more_bets.png";
inline constexpr const char* kSpinMusic = "assets/sounds/blue_wheel.mp3";

// Placing and taking back bets.
inline constexpr const char* kExceedsLimit = "Bet exceeds max limit of \u20B9";  // + the limit
inline constexpr const char* kNotEnoughToDouble = "Not enough wallet balance to double all bets!";
inline constexpr const char* kDoubleCapReached = "Maximum limit per bet is \u20B95000";

}  // namespace kavra::timer36::msg
