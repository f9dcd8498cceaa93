#pragma once

#include "app/games/common/wheel_table.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>

namespace kavra::timer36 {

// One pocket of the wheel: its number and colour word ("Green", "red" or "black").
using games::WheelEntry;

inline constexpr int kPocketCount = 37;
using WheelTable = std::array<WheelEntry, kPocketCount>;

// The 37 pockets in wheel order: 0 ("Green"), then alternating from "black": 26 black,
// 3 red, 35 black, ... 32 red. The server reports results by their position in this table.
const WheelTable& wheelNumbers();

// Position of a number in the table, if it is one of the 37.
std::optional<int> wheelIndexOf(int number, const WheelTable& table = wheelNumbers());
bool isWheelIndex(qint64 position);

// How a result number is coloured on screen. Black results are shown in yellow.
enum class ResultColour { Red, Yellow, Green, Grey };

// The colour of the first pocket whose number matches, by its lower-cased colour word:
// red -> Red, black -> Yellow, green -> Green; a number missing from the table (or any other
// word) gives Grey.
ResultColour getColorFromResult(int number, const WheelTable& table = wheelNumbers());
QColor toQColor(ResultColour colour);

}  // namespace kavra::timer36
