#pragma once

// What the Timer 36 games say and show: spoken texts, notice pictures and sounds.
namespace kavra::timer36::msg {

// Round phases.
inline constexpr const char* kPlaceBets = "Please your bets";
inline constexpr const char* kPlaceBetsImage = "assets/timer_36/pace_your_bets.png";
inline constexpr const char* kLastCall = "Last Call";
inline constexpr const char* kLastCallImage = "assets/timer_36/last_call.png";
inline constexpr const char* kNoMoreBets = "No more bets";
inline constexpr const char* kNoMoreBetsImage = "assets/timer_36/no_more_bets.png";
inline constexpr const char* kSpinMusic = "assets/sounds/blue_wheel.mp3";

// Placing and taking back bets.
inline constexpr const char* kCoinSound = "assets/sounds/coin_splash.mp3";
inline constexpr const char* kWaitNextRound = "Wait for Next Round";
inline constexpr const char* kWaitToComplete = "Please wait to complete last game";
inline constexpr const char* kWaitToCompleteImage = "assets/timer_36/wait_to_complete.png";
inline constexpr const char* kSelectChips = "Please select chips";
inline constexpr const char* kSelectChipsImage = "assets/timer_36/please_select_chips.png";
inline constexpr const char* kNotEnoughBalance = "Not enough wallet balance!";
inline constexpr const char* kGreaterThanTen = "GREATER THAN 10 RUPEES";
inline constexpr const char* kGreaterThanTenImage = "assets/timer_36/gr_than_10.png";
inline constexpr const char* kExceedsLimit = "Bet exceeds max limit of \u20B9";  // + the limit
inline constexpr const char* kNotEnoughToDouble = "Not enough wallet balance to double all bets!";
inline constexpr const char* kDoubleCapReached = "Maximum limit per bet is \u20B95000";

// Submission and result.
inline constexpr const char* kBetAccepted = "Bet accepted successfully.";
inline constexpr const char* kBetAcceptedImage = "assets/timer_36/bet_accepted.png";
inline constexpr const char* kWinNumber = "Win number is ";  // + number, space, colour word

}  // namespace kavra::timer36::msg
