#include "app/games/roulette/roulette_spot_names.h"

#include "app/games/common/spot_names.h"
#include "app/games/roulette/roulette_board_layouter.h"

namespace kavra {

std::vector<int> rouletteCovers(int code) {
    if (code >= 1 && code <= 36) return {code};
    // The spots on the borders inside a row (column c and c + 1).
    if (code >= 171 && code <= 181) {
        const int c = 182 - code;
        return {3 * c, 3 * c + 3};
    }
    if (code >= 136 && code <= 146) {
        const int c = 147 - code;
        return {3 * c - 1, 3 * c + 2};
    }
    if (code >= 101 && code <= 111) {
        const int c = 112 - code;
        return {3 * c - 2, 3 * c + 1};
    }
    // The line between the top and middle rows: splits in a column, corners at its borders.
    if (code >= 148 && code <= 170) {
        if (code % 2 == 0) {
            const int c = (172 - code) / 2;
            return {3 * c, 3 * c - 1};
        }
        const int c = (171 - code) / 2;
        return {3 * c - 1, 3 * c, 3 * c + 2, 3 * c + 3};
    }
    // The line between the middle and bottom rows.
    if (code >= 113 && code <= 135) {
        if (code % 2 == 1) {
            const int c = (137 - code) / 2;
            return {3 * c - 1, 3 * c - 2};
        }
        const int c = (136 - code) / 2;
        return {3 * c - 2, 3 * c - 1, 3 * c + 1, 3 * c + 2};
    }
    // The outer edge: streets in a column, six-lines at its borders.
    if (code >= 183 && code <= 205) {
        if (code % 2 == 1) {
            const int c = (207 - code) / 2;
            return {3 * c - 2, 3 * c - 1, 3 * c};
        }
        const int c = (206 - code) / 2;
        return {3 * c - 2, 3 * c - 1, 3 * c, 3 * c + 1, 3 * c + 2, 3 * c + 3};
    }
    return {};
}

QString rouletteSpotName(int code) {
    switch (code) {
        case 0:
            return QStringLiteral("0");
        case 37:
            return QStringLiteral("2 to 1, 3 to 36");
        case 38:
            return QStringLiteral("2 to 1, 2 to 35");
        case 39:
            return QStringLiteral("2 to 1, 1 to 34");
        case 45:
            return QStringLiteral("Red");
        case 46:
            return QStringLiteral("Black");
        default:
            break;
    }
    const std::vector<int> covered = rouletteCovers(code);
    if (!covered.empty()) return games::insideBetName(covered);
    const QString label = RouletteBoardLayouter::label(code);
    return label.isEmpty() ? QString::number(code) : label;
}

}  // namespace kavra
