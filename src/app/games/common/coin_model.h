#pragma once

#include <QString>

namespace kavra::games {

// A chip a game offers: its value in points, the label printed on it and its picture.
struct CoinModel {
    int value = 0;
    QString label;
    QString image;
};

}  // namespace kavra::games
