#include "app/games/timer36/timer36_variant.h"

#include <cmath>

namespace kavra {

const Timer36Variant& Timer36Variant::divi36() {
    static const Timer36Variant v{
        .name = QStringLiteral("Divi 36"),
        .owner = TimerOwner::Divi36,
        .runsPhaseTable = true,
        .hasRemoveSingleBet = true,
        .manualBetConTakesFlag = true,
        .registersWheelStart = true,
        .lastResultAtResult = true,
        .betPath = QStringLiteral("divi_36_bet"),
        .lastResultPath = QStringLiteral("divi_36_last_result?user_id="),
        .historyPath = QStringLiteral("divi_36_bet_history?limit=5&user_id="),
        .ticks = {},
        .delays = {},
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
            },
    };
    return v;
}

const Timer36Variant& Timer36Variant::zevar36() {
    static const Timer36Variant v{
        .name = QStringLiteral("Zevar 36"),
        .owner = TimerOwner::Zevar36,
        .runsPhaseTable = false,
        .hasRemoveSingleBet = false,
        .manualBetConTakesFlag = false,
        .registersWheelStart = false,
        .lastResultAtResult = false,
        .betPath = QStringLiteral("zevar_36_bet"),
        .lastResultPath = QStringLiteral("zevar_36_last_result?user_id="),
        .historyPath = QStringLiteral("zevar_36_bet_history?limit=5&user_id="),
        .ticks = {},
        .delays = {},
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
            },
    };
    return v;
}

Timer36Variant Timer36Variant::scaled(double factor) const {
    Timer36Variant copy = *this;
    const auto scale = [factor](int ms) { return static_cast<int>(std::lround(ms * factor)); };
    copy.delays.wheelStartMs = scale(delays.wheelStartMs);
    copy.delays.tableClearMs = scale(delays.tableClearMs);
    copy.delays.announceMs = scale(delays.announceMs);
    return copy;
}

}  // namespace kavra
