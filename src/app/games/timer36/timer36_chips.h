#pragma once

#include "app/games/common/coin_model.h"

#include <array>

namespace kavra::timer36 {

using games::CoinModel;

inline constexpr int kChipCount = 8;

// The eight chips in display order: 2, 5, 10, 50, 100, 500, 1k, 3k.
const std::array<CoinModel, kChipCount>& coins();

}  // namespace kavra::timer36
