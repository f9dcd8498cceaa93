#pragma once

#include "app/games/common/bet_entry.h"

namespace kavra::timer36 {

using games::BetEntry;
using games::BetList;
using games::findBet;
using games::toJson;
using games::totalOf;

// Position classes: 0-36 single numbers, 37-39 columns, 40-42 dozens, 43-48 the even chances;
// 101-205 the inside positions and 206-246 the neighbour track.
inline constexpr int kOutsideFirst = 37;
inline constexpr int kOutsideLast = 48;
inline constexpr qint64 kOutsideLimit = 100000;
inline constexpr qint64 kPositionLimit = 5000;
inline constexpr qint64 kOutsideMinimum = 10;
// Doubling never takes a position past this, whatever its class.
inline constexpr qint64 kDoubleCap = 5000;

inline bool isOutside(int code) {
    return code >= kOutsideFirst && code <= kOutsideLast;
}
inline qint64 limitFor(int code) {
    return isOutside(code) ? kOutsideLimit : kPositionLimit;
}

}  // namespace kavra::timer36
