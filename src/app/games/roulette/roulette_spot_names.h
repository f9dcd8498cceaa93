#pragma once

#include <QString>
#include <vector>

namespace kavra {

// The numbers a roulette position covers, as the board draws it: a number itself, or the
// numbers round an inside spot (split, corner, street, six-line). Empty for outside cells.
std::vector<int> rouletteCovers(int code);
// The name a screen reader reads for a roulette position: "17", "00", "Red", "1st 12",
// "2 to 1, 3 to 36", "Split 17 and 20".
QString rouletteSpotName(int code);

}  // namespace kavra
