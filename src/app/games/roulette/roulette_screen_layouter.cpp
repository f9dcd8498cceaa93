#include "app/games/roulette/roulette_screen_layouter.h"

#include "app/games/roulette/roulette_look.h"

#include <algorithm>
#include <cmath>

namespace kavra {

namespace {

using L = RouletteLook;

int px(double v) {
    return int(std::lround(v));
}

QRect rectAt(double x, double y, double width, double height) {
    return QRect(px(x), px(y), px(width), px(height));
}

}  // namespace

RouletteScreenLayout RouletteScreenLayout::of(const Input& in) {
    const double W = in.screen.width(), H = in.screen.height();
    RouletteScreenLayout out;

    // 1. Title.
    out.title = rectAt((W - L::titleW * W) / 2, 0, L::titleW * W, L::titleH * H);

    // 2. Centre band.
    const double top = L::bandTopH * H, band = L::bandH * H;
    out.balanceBox = rectAt(0, top, L::balanceBoxW * W, L::balanceBoxH * H);
    out.timerBox = rectAt(0, top + L::timerBoxTopH * H, L::timerBoxW * W, L::timerBoxH * H);
    out.chipTray = rectAt(0, top + L::chipTrayTopH * H, L::chipTrayW * W, L::chipTrayH * H);
    const double cellW = out.chipTray.width() / double(L::chipColumns),
                 cellH = out.chipTray.height() / double(L::chipRows);
    // The chips must not overlap: a cell of a small window may hold less than their size.
    const double chip = std::floor(std::min({L::chipMax, cellW, cellH}));
    for (int i = 0; i < in.chips; ++i)
        out.chips.push_back(QRect(px((i % L::chipColumns) * cellW + (cellW - chip) / 2),
                                  px((i / L::chipColumns) * cellH + (cellH - chip) / 2), px(chip),
                                  px(chip)));
    // The right column keeps a margin from the window's edge: its widest items (the results
    // strip, the two clear buttons) would otherwise touch it.
    const double rightW = L::rightColumnW * W, rightMargin = L::rightMarginW * W;
    const double middleLeft = L::middleLeftW * W, middleW = W - middleLeft - rightW - rightMargin;
    const double machineW = std::min(L::machineMaxW, middleW);
    out.machine = rectAt(middleLeft + (middleW - machineW) / 2, top + (band - L::machineH * H) / 2,
                         machineW, L::machineH * H);
    const double right = W - rightW - rightMargin;
    double y = top;
    const auto rightItem = [&](double width, double height) {
        const QRect r = rectAt(right + (rightW - width) / 2, y, width, height);
        y += height;
        return r;
    };
    out.winnerBox = rightItem(L::winnerBoxW * W, L::winnerBoxH * H);
    out.resultsBox = rightItem(L::resultsBoxW * W, L::resultsBoxH * H);
    out.confirm = rightItem(L::confirmW * W, L::confirmH * H);
    const double clearW = L::cancelW * W + L::clearGap + L::specificCancelW * W;
    const double clearLeft = std::min(right + (rightW - clearW) / 2, W - rightMargin - clearW);
    const double clearTop = y + L::clearBelowH * H;
    out.cancel = rectAt(clearLeft, clearTop, L::cancelW * W, L::clearH * H);
    out.specificCancel = rectAt(clearLeft + L::cancelW * W + L::clearGap, clearTop,
                                L::specificCancelW * W, L::clearH * H);

    // 3. The board, centred under the band.
    out.board = QPoint(px((W - in.boardWidth) / 2), px(top + band));

    // 4. Bottom band.
    const double bottom = H;
    out.totalBox = rectAt(L::bottomInset, bottom - L::totalH * H - L::bottomLift, L::totalW * W,
                          L::totalH * H);
    out.minimumBox = rectAt((W - L::minimumW * W) / 2, bottom - L::minimumH * H - L::bottomLift,
                            L::minimumW * W, L::minimumH * H);
    out.leave = rectAt(W - L::leaveW * W - L::bottomInset, bottom - L::leaveH * H - L::bottomLift,
                       L::leaveW * W, L::leaveH * H);

    // The history button; the icon and the word side by side, centred in the picture's free
    // area right of the clock it carries on its left end.
    const double historyH = L::historyH * H;
    out.historyButton =
        rectAt(L::historyLeftW * W, L::historyTopH * H,
               std::max(L::historyMinW, historyH * L::historyWidthPerHeight), historyH);
    const int icon = L::historyIcon, gap = L::historyIconGap, textW = in.historyTextWidth;
    const int freeLeft = int(historyH * L::historyClockPerHeight),
              freeRight = out.historyButton.width() - L::historyRightInset;
    const int left = std::max(freeLeft, freeLeft + (freeRight - freeLeft - icon - gap - textW) / 2);
    const int h = out.historyButton.height();
    out.historyIcon = QRect(left, (h - icon) / 2, icon, icon);
    out.historyText = QRect(left + icon + gap, 0, textW + 2, h);

    // At the bottom, between "Total Bet" and "Leave Table": over them it hid the total and the
    // way out for as long as it showed.
    const int barLeft = out.totalBox.right() + L::messageGap;
    const int barRight = out.leave.left() - L::messageGap;
    out.messageBar = QRect(barLeft, in.window.height() - L::messageH,
                           std::max(0, barRight - barLeft), L::messageH);
    return out;
}

}  // namespace kavra
