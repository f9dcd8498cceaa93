#include "app/games/timer36/timer36_board_layouter.h"

#include <algorithm>
#include <array>

namespace kavra {

using Kind = games::BoardLayouter::Kind;

namespace {

// Sizes of the board's rows, as fractions of W and H.
constexpr double kColumnFieldW = 0.06;  // "2 to 1"
constexpr double kCellW = 0.05;
constexpr double kCellH = 0.165;
constexpr double kZeroH = 0.49;
constexpr double kDozenW = 0.2;
constexpr double kDozenH = 0.16;
constexpr double kChanceW = 0.1;
constexpr double kChanceH = 0.12;
constexpr double kChipGapW = 0.005;
constexpr double kChipBoxH = 0.055;  // of W
constexpr double kChipW = 0.045;     // tap area, of W
constexpr double kChipH = 0.04;      // of W
constexpr double kChipSpacing = 10;  // pixels
constexpr double kBarW = 0.015;      // inside bars, of W
constexpr double kBarH = 0.04;
constexpr double kBarLeftW = 0.19;
constexpr double kCircleLeftW = 0.165;
// The circles are 20 pixels across on a 1920 pixel wide window, and grow and shrink with it:
// a fixed size overlaps the bars of the row below on a small window, and, seen in perspective
// at the far end of a large one, leaves a few pixels that taps meant for a split or a corner
// miss for the number beside it. Their centres keep their place at every width; taps find
// them within W x 0.018.
constexpr double kCirclePlaceW = 20.0 / 1920;
constexpr double kCircleW = 0.018;
constexpr double kCirclePitchW = 0.025;  // from one circle of a line to the next
constexpr int kColumns = 12;

constexpr std::array<int, 18> kRed{1,  3,  5,  7,  9,  12, 14, 16, 18,
                                   19, 21, 23, 25, 27, 30, 32, 34, 36};

}  // namespace

bool Timer36BoardLayouter::isRed(int number) {
    return std::find(kRed.begin(), kRed.end(), number) != kRed.end();
}

std::vector<int> Timer36BoardLayouter::covers(int code) {
    if (code >= 0 && code <= 36) return {code};
    if (code >= 101 && code <= 112 + 70 && (code - 101) % 35 < 12) {
        // Bars on the vertical lines: row r, right of column k.
        const int row = (code - 101) / 35, k = (code - 101) % 35;
        const int here = numberAt(row, k);
        return k <= 10 ? std::vector<int>{here, here - 3} : std::vector<int>{here, 0};
    }
    const auto lineOf = [](int c) -> int {
        if (c >= 113 && c <= 135) return 0;
        if (c >= 148 && c <= 170) return 1;
        if (c >= 183 && c <= 205) return 2;
        return -1;
    };
    const int line = lineOf(code);
    if (line < 0) return {};
    const int m = code - (113 + 35 * line);
    const int c = m / 2;
    const bool odd = m % 2 == 1;
    if (line < 2) {
        // Between rows `line` and `line + 1`: a split, or a corner with the next column.
        std::vector<int> out{numberAt(line, c), numberAt(line + 1, c)};
        if (odd) {
            out.push_back(numberAt(line, c + 1));
            out.push_back(numberAt(line + 1, c + 1));
        }
        return out;
    }
    // The lower edge: a street, or a six-line with the next column.
    std::vector<int> out;
    for (int col = c; col <= c + (odd ? 1 : 0); ++col)
        for (int row = 0; row < 3; ++row) out.push_back(numberAt(row, col));
    std::sort(out.begin(), out.end());
    return out;
}

double Timer36BoardLayouter::coinDiameterW(int code) {
    if (code >= 101) return 0.025;
    if (code >= 40) return 0.035;
    return 0.03;  // numbers and "2 to 1"
}

QString Timer36BoardLayouter::label(int code) const {
    switch (code) {
        case 37:
        case 38:
        case 39:
            return QStringLiteral("2 to 1");
        case 40:
            return QStringLiteral("1st 12");
        case 41:
            return QStringLiteral("2nd 12");
        case 42:
            return QStringLiteral("3rd 12");
        case 43:
            return look_.text19To36;
        case 44:
            return QStringLiteral("ODD");
        case 47:
            return QStringLiteral("EVEN");
        case 48:
            return look_.text1To18;
        default:
            return {};
    }
}

QRectF Timer36BoardLayouter::chipBox() const {
    ensureBuilt();
    return chipBox_;
}

QRectF Timer36BoardLayouter::cell(int number) const {
    const Spot* s = spot(number, Kind::Number);
    return s ? s->box : QRectF();
}

void Timer36BoardLayouter::build(QSizeF size, std::vector<Spot>& out) {
    const double W = size.width(), H = size.height();
    const double x0 = W * look_.marginLeftW, y0 = H * look_.marginTopH;
    const auto add = [&](int code, Kind kind, QRectF box, bool round = false) {
        out.push_back({code, kind, box, round, W * coinDiameterW(code)});
    };

    // Row 1: "2 to 1", the grid and the zero.
    const double gridX = x0 + W * kColumnFieldW;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < kColumns; ++c)
            add(numberAt(row, c), Kind::Number,
                QRectF(gridX + W * kCellW * c, y0 + H * kCellH * row, W * kCellW, H * kCellH));
    const double rowH = std::max(3 * H * kCellH, H * kZeroH);
    const QRectF zeroFrame(gridX + W * kCellW * kColumns, y0 + (rowH - H * kZeroH) / 2,
                           W * look_.zeroWidthW, H * kZeroH);
    add(0, Kind::Number, zeroFrame);
    for (int row = 0; row < 3; ++row)
        add(37 + row, Kind::Outside,
            QRectF(x0, y0 + H * kCellH * row, W * kColumnFieldW, H * kCellH));

    // Row 2: the dozens, "3rd 12" under the columns of the high numbers.
    const double dozensY = y0 + rowH;
    for (int i = 0; i < 3; ++i)
        add(42 - i, Kind::Outside,
            QRectF(gridX + W * kDozenW * i, dozensY, W * kDozenW, H * kDozenH));

    // Row 3: the six even chances.
    const double chancesY = dozensY + H * kDozenH;
    for (int i = 0; i < 6; ++i)
        add(43 + i, Kind::Outside,
            QRectF(gridX + W * kChanceW * i, chancesY, W * kChanceW, H * kChanceH));

    // The inside positions, placed on the board's area (not the board) like the Part's
    // overlay: bars across the vertical lines, circles on the horizontal ones.
    const double shift = W * look_.insideShiftW;
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < kColumns; ++k)
            add(101 + 35 * row + k, Kind::Inside,
                QRectF(shift + W * (kBarLeftW + 0.05 * k), W * look_.barRowTopW[row], W * kBarW,
                       W * kBarH));
    for (int line = 0; line < 3; ++line) {
        for (int m = 0; m <= 22; ++m) {
            const int code = 113 + 35 * line + m;
            double top = H * look_.circleLineTopH[line];
            if (code == 115 && look_.top115H >= 0) top = H * look_.top115H;
            if (code == 117 || code == 121) top = W * look_.top117And121W;
            if (code == 164 || code == 166 || code == 168) top = W * look_.top164To168W;
            const QPointF centre(shift + W * (kCircleLeftW + kCirclePitchW * m + kCirclePlaceW / 2),
                                 top + W * kCirclePlaceW / 2);
            const double d = W * kCircleW;
            add(code, Kind::Inside, QRectF(centre - QPointF(d, d) / 2, QSizeF(d, d)), true);
        }
    }

    // Row 4: the chip row, kept a fixed distance from the right.
    const double boxY = chancesY + H * kChanceH + W * kChipGapW;
    const int chips = 8;
    const double border = look_.chipBoxBorder;
    const double rowW = chips * W * kChipW + (chips - 1) * kChipSpacing;
    const double boxW = rowW + 2 * border + 2 * kChipSpacing;
    chipBox_ = QRectF(W * (1 - look_.chipBoxRightW) - boxW, boxY, boxW, W * kChipBoxH);
    const double chipY = boxY + border + (W * kChipBoxH - border - W * kChipH) / 2;
    for (int i = 0; i < chips; ++i)
        add(i, Kind::Chip,
            QRectF(chipBox_.left() + border + kChipSpacing + i * (W * kChipW + kChipSpacing), chipY,
                   W * kChipW, W * kChipH));
}

}  // namespace kavra
