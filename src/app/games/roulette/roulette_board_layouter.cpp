/*
 * Turns a screen size into the table's geometry: tap spots for the numbers, the outside bets, the
 * positions on the grid's lines and the information button, plus rectangles that are only drawn.
 * build does this in one pass from top to bottom, placing each row from the one above it, and
 * fills box_, board_ and cells_ along with the spot list. The getters for those call ensureBuilt
 * first. The static helpers work from codes and amounts alone and need no layout.
 */
#include "app/games/roulette/roulette_board_layouter.h"

#include "app/games/roulette/roulette_tables.h"

#include <algorithm>
#include <array>

namespace kavra {

using namespace roulette;
using Kind = games::BoardLayouter::Kind;

namespace {
// Fractions of W and H (the board's own numbers).
constexpr double kOuterLeftW = 0.01, kInnerLeftW = 0.005, kBoxW = 0.93;
// Two zero cells of 0.135 are as tall as three grid rows of 0.09, both 0.27 of H, so the left
// column and the grid end level.
constexpr double kZeroColumnW = 0.06, kZeroCellH = 0.135;
constexpr double kCellW = 0.067, kCellH = 0.09;
// Across, 0.015 for the left edge, 0.06, twelve times 0.067 and this 0.06 make 0.939 of W, just
// inside the box's right edge at 0.94.
constexpr double kColumnCellW = 0.06;
// A dozen's 0.268 is four grid columns of 0.067; the two must change together.
constexpr double kDozenRowH = 0.07, kDozenW = 0.268, kDozenH = 0.05;
constexpr double kEvenLeadW = 0.1, kEvenTextW = 0.13, kEvenTextH = 0.06;
constexpr double kColourW = 0.1, kColourH = 0.07;
// Names ending in HW are heights taken from W, so these shapes do not stretch with the screen's
// height.
constexpr double kDiamondW = 0.08, kDiamondHW = 0.06;
constexpr double kBorderSpotW = 0.02, kBorderSpotHW = 0.04;  // on a border inside a row
constexpr double kLineSpotW = 0.02, kLineSpotHW = 0.025;     // on a line or the outer edge
constexpr double kInfoW = 0.045, kInfoH = 0.055;
constexpr double kBelowBlack = 5, kBelowBoard = 8, kInfoInset = 10;
}  // namespace

bool RouletteBoardLayouter::isRed(int number) {
    static constexpr std::array<int, 18> red{1,  3,  5,  7,  9,  12, 14, 16, 18,
                                             19, 21, 23, 25, 27, 30, 32, 34, 36};
    return std::find(red.begin(), red.end(), number) != red.end();
}

QString RouletteBoardLayouter::label(int code) {
    switch (code) {
        case kDoubleZero:
            return QStringLiteral("00");
        case kColumnTop:
        case kColumnMiddle:
        case kColumnBottom:
            return QStringLiteral("2 to 1");
        case kDozen1:
            return QStringLiteral("1st 12");
        case kDozen2:
            return QStringLiteral("2nd 12");
        case kDozen3:
            return QStringLiteral("3rd 12");
        case kLow:
            return QStringLiteral("1 to 18");
        case kEven:
            return QStringLiteral("Even");
        case kOdd:
            return QStringLiteral("Odd");
        case kHigh:
            return QStringLiteral("19 to 36");
        case kRed:
        case kBlack:
            return {};
        default:
            return QString::number(code);
    }
}

// The last spot loop in build gives out these codes. The parity test is needed because spots in
// the middle of a column, such as 150 or 115, share the same ranges.
bool RouletteBoardLayouter::isQuadPosition(int code) {
    // Corners: odd codes 149..169 on the upper line, even codes 114..134 on the lower one.
    return (code >= 149 && code <= 169 && code % 2 == 1) ||
           (code >= 114 && code <= 134 && code % 2 == 0);
}

double RouletteBoardLayouter::coinDiameterW(int code) {
    if (code >= kFirstSpot) return 0.025;
    if (code >= 1 && code <= 36) return 0.03;  // a circle in the 0.05W x 0.03W coin box
    if (code == kZero || code == kDoubleZero || (code >= kColumnTop && code <= kColumnBottom))
        return 0.03;
    return 0.035;  // dozens and even money; red and black in their 0.045W x 0.035W box
}

// The size shrinks as digits are added: 5 gives 0.02, 50 gives 0.015, and 500 gives 0.008 on a
// spot's smaller coin or 0.01 elsewhere.
double RouletteBoardLayouter::digitSizeW(int code, qint64 amount) {
    const int digits = static_cast<int>(QString::number(amount).size());
    if (digits == 1) return 0.02;
    if (digits == 2) return 0.015;
    return code >= kFirstSpot ? 0.008 : 0.01;
}

QRectF RouletteBoardLayouter::box() const {
    ensureBuilt();
    return box_;
}

QSizeF RouletteBoardLayouter::boardSize() const {
    ensureBuilt();
    return board_;
}

// Gives an empty rectangle for a code without a cell, which includes the line and corner spots and
// the information button.
QRectF RouletteBoardLayouter::cell(int code) const {
    ensureBuilt();
    for (const auto& [c, r] : cells_)
        if (c == code) return r;
    return {};
}

void RouletteBoardLayouter::build(QSizeF size, std::vector<Spot>& out) {
    const double W = size.width(), H = size.height();
    // build may run again for another size, and old rectangles left here would be found first by
    // cell.
    cells_.clear();
    const double left = kOuterLeftW * W + kInnerLeftW * W;  // the content's left edge
    const double gridLeft = left + kZeroColumnW * W;
    const double cellW = kCellW * W, cellH = kCellH * H;
    const double gridBottom = 3 * cellH;
    const auto add = [&](int code, Kind kind, QRectF r) {
        cells_.push_back({code, r});
        Spot s;
        s.code = code;
        s.kind = kind;
        s.box = r;
        s.coinDiameter = coinDiameterW(code) * W;
        out.push_back(s);
    };

    // Row 1: "00" over "0", the grid, the "2 to 1" cells.
    add(kDoubleZero, Kind::Number, QRectF(left, 0, kZeroColumnW * W, kZeroCellH * H));
    add(kZero, Kind::Number, QRectF(left, kZeroCellH * H, kZeroColumnW * W, kZeroCellH * H));
    // Codes here are the numbers themselves: column 1 gives 3, 2, 1 from the top, column 12 gives
    // 36, 35, 34.
    for (int c = 1; c <= 12; ++c)
        for (int row = 0; row < 3; ++row)
            add(numberAt(row, c), Kind::Number,
                QRectF(gridLeft + (c - 1) * cellW, row * cellH, cellW, cellH));
    const double columnLeft = gridLeft + 12 * cellW;
    // The taller of the zero column and the grid sets where the next row starts, and the "2 to 1"
    // cells are centred in that height.
    const double rowTop = std::max(2 * kZeroCellH * H, gridBottom);
    const double columnTop = (rowTop - gridBottom) / 2;
    for (int row = 0; row < 3; ++row)
        add(kColumnTop + row, Kind::Outside,
            QRectF(columnLeft, columnTop + row * cellH, kColumnCellW * W, cellH));

    // The dozens, each under its four columns.
    const double dozenTop = rowTop + (kDozenRowH - kDozenH) / 2 * H;
    for (int d = 0; d < 3; ++d)
        add(kDozen1 + d, Kind::Outside,
            QRectF(gridLeft + d * kDozenW * W, dozenTop, kDozenW * W, kDozenH * H));

    // The even-money row after its empty lead.
    const double evenTop = rowTop + kDozenRowH * H;
    const double evenRowH = kColourH * H;
    double x = left + kEvenLeadW * W;
    for (int code : {kLow, kEven, kRed, kBlack, kOdd, kHigh}) {
        const bool colour = code == kRed || code == kBlack;
        const double w = (colour ? kColourW : kEvenTextW) * W;
        const double h = (colour ? kColourH : kEvenTextH) * H;
        const QRectF cellBox(x, evenTop + (evenRowH - h) / 2, w, h);
        if (colour) {
            // The tap area is the diamond over the picture, no larger than the cell.
            const QSizeF d(std::min(kDiamondW * W, w), std::min(kDiamondHW * W, h));
            // cells_ keeps the whole picture cell while the spot gets only the diamond, so add,
            // which uses one rectangle for both, does not fit here. On 800 x 400 the diamond would
            // be 64 x 48, but the cell is 80 x 28, so it becomes 64 x 28.
            cells_.push_back({code, cellBox});
            Spot s;
            s.code = code;
            s.kind = Kind::Outside;
            s.box = QRectF(cellBox.center() - QPointF(d.width() / 2, d.height() / 2), d);
            s.diamond = true;
            s.coinDiameter = coinDiameterW(code) * W;
            out.push_back(s);
        } else {
            add(code, Kind::Outside, cellBox);
        }
        x += w;
    }
    const double boardBottom = evenTop + evenRowH + kBelowBlack;
    box_ = QRectF(kOuterLeftW * W, 0, kBoxW * W, boardBottom);
    board_ = QSizeF(box_.right(), boardBottom + kBelowBoard);

    // The spots, over everything above: borders inside the rows first, then the lines and the
    // outer edge, corners last, so that where two overlap the smaller corner answers.
    const auto spot = [&](int code, QPointF centre, double w, double h) {
        Spot s;
        s.code = code;
        s.kind = Kind::Inside;
        s.box = QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
        s.coinDiameter = coinDiameterW(code) * W;
        out.push_back(s);
    };
    const double bw = kBorderSpotW * W, bh = kBorderSpotHW * W;
    const double lw = kLineSpotW * W, lh = kLineSpotHW * W;
    const auto border = [&](int c) { return gridLeft + c * cellW; };
    const auto middle = [&](int c) { return gridLeft + (c - 0.5) * cellW; };
    // Borders between neighbours in a row: for c = 1, 181 joins 3 and 6, 146 joins 2 and 5, and
    // 111 joins 1 and 4.
    for (int c = 1; c <= 11; ++c) {
        spot(182 - c, {border(c), 0.5 * cellH}, bw, bh);
        spot(147 - c, {border(c), 1.5 * cellH}, bw, bh);
        spot(112 - c, {border(c), 2.5 * cellH}, bw, bh);
    }
    // The middle of each column: for c = 1, 170 lies between 3 and 2, 135 between 2 and 1, and 205
    // on the outer edge below 1.
    for (int c = 1; c <= 12; ++c) {
        spot(172 - 2 * c, {middle(c), cellH}, lw, lh);
        spot(137 - 2 * c, {middle(c), 2 * cellH}, lw, lh);
        spot(207 - 2 * c, {middle(c), gridBottom}, lw, lh);
    }
    // Where column borders meet the lines: for c = 1, 204 is on the outer edge between 1 and 4,
    // 169 is the corner of 2, 3, 5 and 6, and 134 that of 1, 2, 4 and 5. No code repeats across
    // the three loops.
    for (int c = 1; c <= 11; ++c) {
        spot(206 - 2 * c, {border(c), gridBottom}, lw, lh);
        spot(171 - 2 * c, {border(c), cellH}, lw, lh);
        spot(136 - 2 * c, {border(c), 2 * cellH}, lw, lh);
    }

    // The information button, in the even-money row's empty lead.
    Spot info;
    info.code = kInfoButton;
    info.kind = Kind::Chip;
    info.box = QRectF(kInfoInset, boardBottom - kInfoInset - kInfoH * H, kInfoW * W, kInfoH * H);
    out.push_back(info);
}

}  // namespace kavra
