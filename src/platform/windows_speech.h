#pragma once
// The rules by which the Windows speech API is driven, apart from COM so that they are tested
// on every platform.

#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

namespace kavra {

// The speech API's rate runs from -10 to 10 with 0 as ordinary speed; ours from 0.0 to 1.0
// with 0.5 as ordinary speed.
inline long sapiRate(double rate) {
    if (!std::isfinite(rate)) return 0;
    return std::lround(std::clamp(rate * 20.0 - 10.0, -10.0, 10.0));
}

#ifdef Q_OS_WIN
// The voice attributes that ask for a language, "Language=409" for "en-US"; empty when the
// system knows no such language.
std::wstring sapiLanguageAttributes(const QString& bcp47);
#endif

}  // namespace kavra
