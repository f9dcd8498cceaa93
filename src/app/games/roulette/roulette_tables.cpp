/*
 * Holds the roulette's fixed data: the wheel, the chips and the colours of results. The tables are
 * built on first use and handed out by reference, so callers share one copy. A result's colour is
 * found by matching its text against the wheel, which keeps "0" and "00" apart where a number
 * could not.
 */
#include "app/games/roulette/roulette_tables.h"

#include <cmath>

namespace kavra::roulette {

// Each delay is rounded to the nearest millisecond: scaled(0.1) turns 1000, 7000 and 4800 into
// 100, 700 and 480.
Timing Timing::scaled(double factor) const {
    const auto scale = [factor](int ms) { return static_cast<int>(std::lround(ms * factor)); };
    return {scale(wheelStartMs), scale(tableClearMs), scale(announceMs)};
}

namespace {
games::NamedWheelEntry pocket(const char* no, const char* co) {
    return {QString::fromLatin1(no), QString::fromLatin1(co)};
}
}  // namespace

// The order matters, because a position is an index into this table: 0 is "0", 9 is "17", 19 is
// "00" and 37 is "2". Dropping an entry would still compile and leave an empty pocket at the end.
const WheelTable& wheelNumbers() {
    static const WheelTable table{
        pocket("0", "green"), pocket("28", "black"), pocket("9", "red"),  pocket("26", "black"),
        pocket("30", "red"),  pocket("11", "black"), pocket("7", "red"),  pocket("20", "black"),
        pocket("32", "red"),  pocket("17", "black"), pocket("5", "red"),  pocket("22", "black"),
        pocket("34", "red"),  pocket("15", "black"), pocket("3", "red"),  pocket("24", "black"),
        pocket("36", "red"),  pocket("13", "black"), pocket("1", "red"),  pocket("00", "green"),
        pocket("27", "red"),  pocket("10", "black"), pocket("25", "red"), pocket("29", "black"),
        pocket("12", "red"),  pocket("8", "black"),  pocket("19", "red"), pocket("31", "black"),
        pocket("18", "red"),  pocket("6", "black"),  pocket("21", "red"), pocket("33", "black"),
        pocket("16", "red"),  pocket("4", "black"),  pocket("23", "red"), pocket("35", "black"),
        pocket("14", "red"),  pocket("2", "black"),
    };
    return table;
}

// Check a position with this before indexing the table; it takes qint64 so that a large value is
// refused before it is narrowed.
bool isWheelIndex(qint64 position) {
    return position >= 0 && position < kPocketCount;
}

// The chips are listed by rising value, from 1 to 5000, each with its plain picture first and its
// selected one second.
const std::array<Chip, kChipCount>& coins() {
    static const std::array<Chip, kChipCount> chips = [] {
        const auto chip = [](int value, const char* image, const char* selected) {
            return Chip{value, QStringLiteral("assets/roulette/") + QString::fromLatin1(image),
                        QStringLiteral("assets/roulette/") + QString::fromLatin1(selected)};
        };
        return std::array<Chip, kChipCount>{
            chip(1, "green_with_number.png", "green_chip_number_border.png"),
            chip(5, "blue_chip_number.png", "blueglownumber.png"),
            chip(10, "red_chip_number.png", "redglownumber.png"),
            chip(50, "yellow_chip_number.png", "yellowglownumber.png"),
            chip(100, "light_blue_chip_number.png", "lightblueglownumber.png"),
            chip(500, "voilet_chip_number.png", "voiletglownumber.png"),
            chip(1000, "orange_chip_number.png", "orangeglownumber.png"),
            chip(5000, "dark_blue_chip_number.png", "darkblueglownumner.png"),
        };
    }();
    return chips;
}

// Goes from number text to colour word to screen colour: "5" is red, "17" is black and so white
// here, "00" is green. A text that is not in the table, such as "40", ends up grey.
QColor colourOfResult(const QString& number, const WheelTable& table) {
    const QString word = games::colourWordOfName(number, table).value_or(QStringLiteral("grey"));
    if (word == QLatin1String("red")) return QColor(Qt::red);
    // Black numbers would vanish on the dark strip, so they are shown in white.
    if (word == QLatin1String("black")) return QColor(Qt::white);
    if (word == QLatin1String("green")) return QColor(Qt::green);
    return QColor(Qt::gray);
}

QString colourWordOf(const QString& number) {
    return games::colourWordOfName(number, wheelNumbers()).value_or(QStringLiteral("grey"));
}

}  // namespace kavra::roulette
