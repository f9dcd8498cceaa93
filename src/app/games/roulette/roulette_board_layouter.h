#pragma once

#include "app/games/common/board_layouter.h"

#include <QString>
#include <vector>

namespace kavra {

// The roulette table in its own flat frame, laid out for a screen of W x H, with the origin at
// the board's outer left edge: "00" above "0" on the left, the numbers in twelve columns
// (column c holds 3c at the top, 3c - 1 in the middle and 3c - 2 at the bottom), the three
// "2 to 1" cells, the dozens, the six even-money cells, the 104 spots on the grid's lines and
// the information button.
class RouletteBoardLayouter : public games::BoardLayouter {
public:
    // The information button's code (it places no bet).
    static constexpr int kInfoButton = -1;
    static constexpr int kFirstSpot = 101;
    static constexpr int kLastSpot = 205;

    // The number at row r (0 top) and column c (1..12) of the grid.
    static int numberAt(int row, int column) { return 3 * column - row; }
    static bool isRed(int number);
    // The label of a cell ("00", "17", "2 to 1", "1st 12", "Odd"); empty for red and black.
    static QString label(int code);
    // A spot lies on a corner (it shows a yellow dot).
    static bool isQuadPosition(int code);
    // Where a coin lies on a position is its spot's centre; this is its diameter and the
    // digits' size for an amount, as fractions of W.
    static double coinDiameterW(int code);
    static double digitSizeW(int code, qint64 amount);

    // Geometry that takes no tap but is drawn (W, H: the size laid out for).
    QRectF box() const;           // the board's picture
    QRectF cell(int code) const;  // a cell's box (for red and black: the picture's cell)
    QSizeF boardSize() const;     // everything, margins included

protected:
    void build(QSizeF size, std::vector<Spot>& out) override;

private:
    QRectF box_;
    QSizeF board_;
    std::vector<std::pair<int, QRectF>> cells_;
};

}  // namespace kavra
