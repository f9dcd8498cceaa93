#include "app/games/timer36/timer36_variant.h"

#include <cmath>

namespace kavra {

namespace {

// Both variants' calls, on their own paths.
constexpr Endpoint<Json> timer36Bet(const char* path) {
    return postEndpoint<Json>(path, {"user_id", "games_no", "bets"});
}
constexpr Endpoint<Timer36LastResultModel> timer36LastResult(const char* path) {
    return userGetEndpoint<Timer36LastResultModel>(path, "last-results answer is not an object");
}
constexpr Endpoint<Timer36GHModel> timer36History(const char* path) {
    return userGetEndpoint<Timer36GHModel>(path, "history answer is not an object");
}

}  // namespace

const Timer36Variant& Timer36Variant::divi36() {
    static const Timer36Variant v{
        .name = QStringLiteral("Divi 36"),
        .owner = TimerOwner::Divi36,
        .runsPhaseTable = true,
        .hasRemoveSingleBet = true,
        .manualBetConTakesFlag = true,
        .registersWheelStart = true,
        .lastResultAtResult = true,
        .betEndpoint = timer36Bet("divi_36_bet"),
        .lastResultEndpoint = timer36LastResult("divi_36_last_result?user_id="),
        .historyEndpoint = timer36History("divi_36_bet_history?limit=5&user_id="),
        .ticks = {},
        .delays = {},
        .texts = {},
        .look =
            {
                .background = QStringLiteral("assets/timer_36/divi_36_bg.png"),
                .watchFace = QStringLiteral("assets/timer_36/watch_40.png"),
                .ringFullScale = 40,
                .ringGreenAbove = 20,
                .ringRedAtMost = 5,
                .ringAlpha = 195,
                .neighbourTrack = QStringLiteral("assets/timer_36/blue_neighbour.png"),
                .leaveConfirmText = QStringLiteral("Are you sure You want to\ngoto Lobby?"),
                .rulesRoute = QStringLiteral("/divi36Rules"),
                .historyTitle = QStringLiteral("DIVI 36 GAME HISTORY"),
                .timerBadge = QStringLiteral("DIVI 36 TIMER"),
                .buttonsFollowBettingClosed = true,
                .neighbourOnlyUnconfirmed = false,
                .confirmRightW = 0.11,
                .confirmBottomH = 0.255,
                .exitFixedText = {},
                .exitTextSize = 40,
                .offlineBlank = false,
                .resultStatus0 = 0xFFF72E00,
                .resultStatus1 = 0xFFF7D000,
                .resultsColumnH = 0.3,
                .resultsWeight = 700,
                .minMaxTexts = true,
                .rulesButtonW = 0.15,
            },
    };
    return v;
}

const Timer36Variant& Timer36Variant::zevar36() {
    static const Timer36Variant v{
        .name = QStringLiteral("Zevar 36"),
        .owner = TimerOwner::Zevar36,
        // Zevar 36 plays round after round like Divi 36, on its own clock: its rounds run
        // 52 down to 1 in betting and 10 down to 0 in the result phase (the clock the roulette
        // shares). Without the table it would never clear a confirmed round nor learn the next
        // game number, and every later bet would be refused.
        .runsPhaseTable = true,
        .hasRemoveSingleBet = false,
        .manualBetConTakesFlag = false,
        // Its wheels turn like Divi 36's: a wheel that is only ever told to stop never moves,
        // and the result it shows would not be the one announced.
        .registersWheelStart = true,
        .lastResultAtResult = true,
        .betEndpoint = timer36Bet("zevar_36_bet"),
        .lastResultEndpoint = timer36LastResult("zevar_36_last_result?user_id="),
        .historyEndpoint = timer36History("zevar_36_bet_history?limit=5&user_id="),
        // Opens with the round's first tick; the last call when the ring turns yellow, closing
        // when it turns red and taps are refused anyway; the submission at 4 s, inside the
        // server's window like Divi 36's.
        .ticks = {.open = {52, 1},
                  .lastCall = {30, 1},
                  .close = {10, 1},
                  .submit = {4, 1},
                  .wheelStart = {1, 1},
                  .result = {8, 2},
                  .lockedAtOrBelow = 10},
        .delays = {},
        .texts = {},
        .look =
            {
                .background = QStringLiteral("assets/timer_36/zevar_36_bg.png"),
                .watchFace = QStringLiteral("assets/timer_36/watch_60.png"),
                .ringFullScale = 60,
                .ringGreenAbove = 30,
                .ringRedAtMost = 10,
                .ringAlpha = 200,
                .neighbourTrack = QStringLiteral("assets/timer_36/green_neighbour.png"),
                .leaveConfirmText = QStringLiteral("Are you sure you want to\ngo to Lobby?"),
                .rulesRoute = QStringLiteral("/zevar36Rules"),
                .historyTitle = QStringLiteral("Game History"),
                .timerBadge = QStringLiteral("ZEVAR 36 TIMER"),
                .buttonsFollowBettingClosed = false,
                .neighbourOnlyUnconfirmed = true,
                .confirmRightW = 0.15,
                .confirmBottomH = 0.25,
                .exitFixedText = QStringLiteral("Are you sure you want to\ngo to Lobby?"),
                .exitTextSize = 30,
                .offlineBlank = true,
                .resultStatus0 = 0xFFBF472E,
                .resultStatus1 = 0xFFFFFF00,
                .resultsColumnH = 0.36,
                .resultsWeight = 900,
                .minMaxTexts = false,
                .rulesButtonW = 0.12,
            },
    };
    return v;
}

// Changes the three delays only. The ticks are counts of the game's clock, not milliseconds, and
// stay as they are, as do the owner, the paths and the look.
Timer36Variant Timer36Variant::scaled(double factor) const {
    Timer36Variant copy = *this;
    // Rounds to the nearest millisecond, halves away from zero: 125 at a factor of 0.5 gives 63. A
    // factor of 0 removes the delays, and a negative one would give negative times, as nothing
    // here limits it.
    const auto scale = [factor](int ms) { return static_cast<int>(std::lround(ms * factor)); };
    // Reads from this object and writes to the copy, so the shared constant keeps its delays.
    copy.delays.wheelStartMs = scale(delays.wheelStartMs);
    copy.delays.tableClearMs = scale(delays.tableClearMs);
    copy.delays.announceMs = scale(delays.announceMs);
    return copy;
}

}  // namespace kavra
