#pragma once

#include <QString>
#include <array>

namespace kavra::timer36 {

// A chip offered on the board: its value in points, the label printed on it and its picture.
struct CoinModel {
    int value = 0;
    QString label;
    QString image;
};

inline constexpr int kChipCount = 8;

// The eight chips in display order: 2, 5, 10, 50, 100, 500, 1k, 3k.
const std::array<CoinModel, kChipCount>& coins();

}  // namespace kavra::timer36
