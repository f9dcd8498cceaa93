/*
 * Turns a window size into the rectangles and text sizes of the table, by multiplying shares from
 * ZozErozidLook with its width or height. wheelDiameter() comes first: the caller makes the wheel
 * with it and hands the widget's real size to of(), which centres it. Sizes that must keep their
 * shape, such as the marker and the number tiles, take both sides from the width. Nothing is
 * stored between calls, so equal input gives an equal layout.
 */
#include "app/games/zozerozid/zozerozid_screen_layouter.h"

#include "app/games/zozerozid/zozerozid_look.h"
#include "app/games/zozerozid/zozerozid_table.h"
#include "app/games/zozerozid/zozerozid_wheel.h"

#include <cmath>

namespace kavra {

namespace {

using L = ZozErozidLook;

// Rounds to the nearest pixel, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int px(double v) {
    return static_cast<int>(std::lround(v));
}

// Position and size are rounded separately, so the right edge can be a pixel off the exact one: x
// 10.4 with width 20.4 becomes 10 and 20, ending at 30, where the exact edge is 30.8.
QRect rectAt(double x, double y, double w, double h) {
    return QRect(px(x), px(y), px(w), px(h));
}

}  // namespace

double ZozErozidScreenLayout::wheelDiameter(double W) {
    return W * L::wheelDiameterW;
}

ZozErozidScreenLayout ZozErozidScreenLayout::of(const Input& in) {
    const double W = in.screen.width(), H = in.screen.height();
    ZozErozidScreenLayout out;

    // The wheel, and what lies over its middle and its top.
    const double cy = W * L::wheelBandW;
    // Centred by the widget's real size, not by the diameter. The height of the centre comes from
    // the window's width, so in a low, wide window the wheel moves down relative to the rest.
    out.wheel = QPoint(px(W / 2 - in.wheel.width() / 2.0), px(cy - in.wheel.height() / 2.0));
    // The wheel's own stretch factors are applied here too, so the centre picture is distorted in
    // the same way as the wheel around it.
    const double cw = W * L::centreW * ZozErozidWheel::kStretchX;
    const double ch = H * L::centreH * ZozErozidWheel::kStretchY;
    out.centre = rectAt(W / 2 - cw / 2, cy - ch / 2, cw, ch);
    out.marker = rectAt(W / 2 - W * L::markerW / 2, 0, W * L::markerW, W * L::markerHW);

    // Top band: the left column (score, time) and the right one (winner, last data).
    const double x0 = W * L::edgeW, wordW = W * L::wordW, wordH = H * L::wordH, boxW = W * L::boxW,
                 boxH = H * L::boxH;
    // The word is centred over its box: with a box of 200 and a word of 120 it starts 40 to the
    // right of the box's left edge.
    out.scoreWord = rectAt(x0 + (boxW - wordW) / 2, H * L::firstWordTopH, wordW, wordH);
    out.scoreBox = rectAt(x0, H * L::firstBoxTopH, boxW, boxH);
    out.timeWord = rectAt(x0 + (boxW - wordW) / 2, H * L::secondWordTopH, wordW, wordH);
    out.timeBox = rectAt(x0, H * L::secondBoxTopH, boxW, boxH);
    // Cut to whole pixels before use, so the rim is equally wide on opposite sides.
    const int outW = static_cast<int>(W * L::timerBlinkOutW),
              outH = static_cast<int>(H * L::timerBlinkOutH);
    out.timerBlink = out.timeBox.adjusted(-outW, -outH, outW, outH);
    // The right column is wider or narrower than a box by its own share. The last data fill it
    // whole, while the winner's word and box are centred in it.
    const double rightBoxW = W * L::rightColumnW, xr = W - W * L::edgeW - rightBoxW;
    out.winnerWord = rectAt(xr + (rightBoxW - wordW) / 2, H * L::firstWordTopH, wordW, wordH);
    out.winnerBox = rectAt(xr + (rightBoxW - boxW) / 2, H * L::firstBoxTopH, boxW, boxH);
    out.lastDataWord = rectAt(xr + (rightBoxW - wordW) / 2, H * L::secondWordTopH, wordW, wordH);
    out.lastData = rectAt(xr, H * L::secondBoxTopH, rightBoxW, boxH);
    out.valueText = boxH * L::valueTextOfBox;
    out.timeText = boxH * L::timeTextOfBox;

    // Middle band: the trays at the edges, the buttons under them (the trays lean back by
    // their tilt, so they end higher than their height).
    const double bandTop = H * L::bandTopH;
    out.chip = QSize(static_cast<int>(W * L::chipW), static_cast<int>(H * L::chipH));
    out.trays[0] = rectAt(0, bandTop, W * L::trayW, H * L::trayH);
    out.trays[1] = rectAt(W - W * L::trayW, bandTop, W * L::trayW, H * L::trayH);
    // The buttons start below the tray as it is seen, which can be inside the tray's widget. They
    // are made after the trays and so lie on top there.
    const double below =
        bandTop + H * L::trayH * std::cos(ZozChipTray::kTilt) + H * L::buttonsBelowTrayH;
    out.take = rectAt(W * L::buttonEdgeW, below, W * L::takeW, H * L::takeH);
    out.cancel = rectAt(W * L::buttonEdgeW + W * L::takeW + W * L::buttonGapW, below,
                        W * L::cancelW, H * L::cancelH);
    out.betOk = rectAt(W - W * L::buttonEdgeW - W * L::betOkW, below, W * L::betOkW, H * L::betOkH);
    // Counted from the right edge inwards: the margin, "Bet Ok", a gap, then this button's own
    // width.
    out.history = rectAt(W - W * L::buttonEdgeW - W * L::betOkW - W * L::buttonGapW - W * L::infoW,
                         below, W * L::infoW, H * L::infoH);
    out.treasure = rectAt(0, bandTop + H * L::treasureBelowBandH, W, H * L::treasureH);
    for (size_t i = 0; i < out.stars.size(); ++i) {
        const L::StarPlace& s = L::stars[i];
        // From the right, the share is the gap between the star's right edge and the window's:
        // with W 1000, a share of 0.1 and a star 40 wide, x is 1000 - 100 - 40 = 860.
        const double x = s.fromRight ? W - W * s.x - in.starWidths[i] : W * s.x;
        out.stars[i] = QPoint(px(x), px(H * s.top));
    }

    // Number cells, evenly over the width, and the bottom bar under them.
    const double barH = H * L::bottomBarH, barTop = H - barH;
    // The tile's height is known and the cell's is derived from it. The share used must agree with
    // ZozNumberCell::tileRect(), which gives the tile the lower 60 % of the cell, or the tile
    // loses its shape.
    const double tileW = W * L::tileW, tileH = W * L::tileHW, cellH = tileH / L::tileOfCell;
    const double cellTop = barTop - cellH - H * L::cellsAboveBarH;
    for (size_t i = 0; i < out.cells.size(); ++i) {
        // Centres of ten equal columns: for W 1000 they lie at 50, 150 and so on up to 950.
        const double cx = (static_cast<double>(i) + 0.5) * W / out.cells.size();
        out.cells[i] = rectAt(cx - tileW / 2, cellTop, tileW, cellH);
    }
    out.totalBox = rectAt(0, barTop, W * L::totalW, barH);
    out.messageBox = rectAt(W / 2 - W * L::messageW / 2, barTop, W * L::messageW, barH);
    const int inset = static_cast<int>(W * L::messageInsetW);
    out.messageText = QRect(QPoint(), out.messageBox.size()).adjusted(inset, 0, -inset, 0);
    out.exit = rectAt(W - W * L::exitW, barTop, W * L::exitW, barH);
    out.barText = barH * L::barTextOfBar;
    out.messageTextSize = barH * L::messageTextOfBar;
    return out;
}

}  // namespace kavra
