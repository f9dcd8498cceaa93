/*
 * Maps plain state values to what the table shows or permits. The functions keep no state and call
 * nothing of the game, so the same arguments give the same answer and the screen can ask again on
 * every rebuild.
 */
#include "app/games/zozerozid/zozerozid_rules.h"

namespace kavra::zoz {

std::optional<QColor> circleFill(std::optional<qint64> amount) {
    if (!amount) return std::nullopt;
    const qint64 a = *amount;
    // The limits are tested from the highest down and the first match wins, so their order
    // matters: 750 fails 5000 and 1000, then takes the pink of 500. Zero and negative amounts fall
    // through to no fill.
    if (a >= 5000) return QColor(0x9C, 0x27, 0xB0);  // purple
    if (a >= 1000) return QColor(0xFF, 0x98, 0x00);  // orange
    if (a >= 500) return QColor(0xE9, 0x1E, 0x63);   // pink
    if (a >= 100) return QColor(0x21, 0x96, 0xF3);   // blue
    if (a >= 50) return QColor(0xF4, 0x43, 0x36);    // red
    if (a >= 10) return QColor(0xE9, 0x1E, 0x63);    // pink
    if (a >= 5) return QColor(0xFB, 0xC0, 0x2D);     // yellow, shade 700
    if (a >= 1) return QColor(0x4C, 0xAF, 0x50);     // green
    return std::nullopt;
}

QString timerText(int timerStatus, int timerBetTime) {
    if (timerStatus != 1) return QStringLiteral("Waiting");
    // The seconds are padded to two digits, so 7 gives "00 : 07".
    return QStringLiteral("00 : ") +
           QStringLiteral("%1").arg(timerBetTime, 2, 10, QLatin1Char('0'));
}

QString bottomMessage(const QString& message) {
    return message.isEmpty() ? QStringLiteral("Please Bet to Start Game . Minimum Bet=5") : message;
}

QString scoreText(const QString& walletTwoDecimals) {
    // The balance always ends in two decimals; a whole balance shows ".00" after its points.
    return walletTwoDecimals;
}

bool numberTapAllowed(int timerStatus, int timerBetTime, bool betsLocked) {
    // The limit is strict: a tap at 6 seconds passes, one at 5 doesn't.
    return timerStatus == 1 && timerBetTime > 5 && !betsLocked;
}

bool cancelOrBetOkBlinks(bool hasBets, bool betsLocked, bool acceptPending) {
    return hasBets && !betsLocked && acceptPending;
}

bool cancelOrBetOkActs(bool hasBets, bool betsLocked) {
    return hasBets && !betsLocked;
}

bool takeBlinks(qint64 winAmount, bool showResult) {
    return winAmount != 0 && showResult;
}

bool cellHighlighted(int number, std::optional<qint64> winNumber, bool showResult) {
    // The optional is tested before it is read, so an absent win number highlights no cell.
    return showResult && winNumber && *winNumber == number;
}

}  // namespace kavra::zoz
