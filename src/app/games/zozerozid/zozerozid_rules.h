#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace kavra::zoz {

// The colours of the game.
struct ZozErozidColor {
    static inline const QColor whiteColor{Qt::white};
    static inline const QColor textColorBrown{0x3E, 0x27, 0x23};  // brown, shade 900
    static inline const QColor darkBlackColor{Qt::black};
};

// What the screen shows follows from the table's state through these rules, kept apart from
// the widgets so that they can be checked as tables.

// The fill of a number's circle for the amount on it; none without a bet record.
std::optional<QColor> circleFill(std::optional<qint64> amountOnNumber);

// The timer box: "00 : " and the seconds as two digits while betting, else "Waiting".
QString timerText(int timerStatus, int timerBetTime);

// The bottom line: the message, or the default text while it is empty.
QString bottomMessage(const QString& message);

// The score box: the balance as whole points followed by ".00", or its two decimals when it
// has a fraction.
QString scoreText(const QString& walletTwoDecimals);

// A tap on a number cell places a bet only while betting is open and the table is not locked.
bool numberTapAllowed(int timerStatus, int timerBetTime, bool betsLocked);

// "Cancel Bet" and "Bet Ok" blink while unsent bets wait, and act while there are bets on an
// unlocked table.
bool cancelOrBetOkBlinks(bool hasBets, bool betsLocked, bool acceptPending);
bool cancelOrBetOkActs(bool hasBets, bool betsLocked);

// "Take" blinks while a win is on show.
bool takeBlinks(qint64 winAmount, bool showResult);

// A cell shows the win highlight when its number is the win number of a result on show.
bool cellHighlighted(int number, std::optional<qint64> winNumber, bool showResult);

}  // namespace kavra::zoz
