#pragma once

#include "app/games/common/board_layouter.h"
#include "app/games/timer36/timer36_board_look.h"

#include <QString>
#include <vector>

namespace kavra {

// The Timer 36 board in its own flat frame, laid out for a stage of W x H: the "2 to 1"
// column, the numbers grid (column c holds 34 - 3c, 35 - 3c and 36 - 3c from top to bottom),
// the zero in its five-sided frame, the dozens, the six even chances, the 105 inside
// positions on the grid's lines and the chip row.
class Timer36BoardLayouter : public games::BoardLayouter {
public:
    explicit Timer36BoardLayouter(const Timer36BoardLook& look = Timer36BoardLook::divi36())
        : look_(look) {}

    const Timer36BoardLook& look() const { return look_; }

    // The number at row r (0 top) and column c (0 left) of the grid.
    static int numberAt(int row, int column) { return 34 - 3 * column + row; }
    // Whether a number is drawn red (the others but zero are black).
    static bool isRed(int number);
    // The numbers an inside position covers (what the player sees it touch).
    static std::vector<int> covers(int code);
    // The coin on a position is this wide (fractions of W by the kind of place).
    static double coinDiameterW(int code);

    // Geometry that takes no tap but is drawn.
    QRectF chipBox() const;                // the box behind the chip row
    QRectF cell(int number) const;         // a number's cell (the zero: its frame)
    QString label(int outsideCode) const;  // the text of an outside field; empty for diamonds

    // The bars and circles of the inside positions in code order, for tests and drawing.
    static constexpr int kFirstInside = 101;
    static constexpr int kLastInside = 205;

protected:
    void build(QSizeF size, std::vector<Spot>& out) override;

private:
    Timer36BoardLook look_;
    QRectF chipBox_;
};

}  // namespace kavra
