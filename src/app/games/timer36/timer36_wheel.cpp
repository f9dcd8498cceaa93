/*
 * Builds the wheel's pocket table once, on first use, and answers lookups from it. A result number
 * becomes a colour word, then a ResultColour, then a paintable QColor; callers may pass another
 * table to the lookups.
 */
#include "app/games/timer36/timer36_wheel.h"

namespace kavra::timer36 {

const WheelTable& wheelNumbers() {
    static const WheelTable table = [] {
        static constexpr std::array<int, kPocketCount> order{
            0,  26, 3, 35, 12, 28, 7,  29, 18, 22, 9,  31, 14, 20, 1, 33, 16, 24, 5,
            10, 23, 8, 30, 11, 36, 13, 27, 6,  34, 17, 25, 2,  21, 4, 19, 15, 32};
        WheelTable t;
        t[0] = {0, QStringLiteral("Green")};
        // Colour follows the position, not the number: i = 1 gives 26 black, i = 2 gives 3 red, i
        // = 36 gives 32 red.
        for (int i = 1; i < kPocketCount; ++i)
            t[i] = {order[i], i % 2 == 1 ? QStringLiteral("black") : QStringLiteral("red")};
        return t;
    }();
    return table;
}

std::optional<int> wheelIndexOf(int number, const WheelTable& table) {
    return games::wheelIndexOf(number, table);
}

bool isWheelIndex(qint64 position) {
    // The 64-bit parameter lets an oversized position be rejected here before anything narrows it
    // to int; 36 passes, 37 does not.
    return position >= 0 && position < kPocketCount;
}

ResultColour getColorFromResult(int number, const WheelTable& table) {
    // Lower-casing matters for zero, stored as "Green": without it the comparison below would miss
    // and give Grey.
    const QString word =
        games::colourWordOf(number, table).value_or(QStringLiteral("default")).toLower();
    if (word == QLatin1String("red")) return ResultColour::Red;
    if (word == QLatin1String("black")) return ResultColour::Yellow;
    if (word == QLatin1String("green")) return ResultColour::Green;
    return ResultColour::Grey;
}

QColor toQColor(ResultColour colour) {
    // The toolkit's primary shades of these colours.
    switch (colour) {
        case ResultColour::Red:
            return QColor(0xF4, 0x43, 0x36);
        case ResultColour::Yellow:
            return QColor(0xFF, 0xEB, 0x3B);
        case ResultColour::Green:
            return QColor(0x4C, 0xAF, 0x50);
        case ResultColour::Grey:
            return QColor(0x9E, 0x9E, 0x9E);
    }
    // Reached only by a value outside the enumerators.
    return QColor(0x9E, 0x9E, 0x9E);
}

}  // namespace kavra::timer36
