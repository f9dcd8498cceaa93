#pragma once

namespace kavra {

// The roulette table's sizes and durations. Values ending in W or H are shares of the screen's
// width W and height H; the others are logical pixels, font pixel sizes or milliseconds.
struct RouletteLook {
    // 1. The title, centred at the top.
    static constexpr double titleW = 0.35, titleH = 0.1;

    // 2. The centre band under it: the left column, the wheel picture, the right column. The
    // columns' tops are from the band's top.
    static constexpr double bandTopH = 0.1, bandH = 0.42;
    // The left column: the balance, the timer under it, the chip tray under that.
    static constexpr double balanceBoxW = 0.24, balanceBoxH = 0.1;
    static constexpr double timerBoxTopH = 0.1, timerBoxW = 0.18, timerBoxH = 0.08;
    // Inside the timer box: the blinking frame and the "Time Left:" text.
    static constexpr double timerFrameW = 0.165, timerFrameH = 0.045, timerTextW = 0.01;
    static constexpr double chipTrayTopH = 0.18, chipTrayW = 0.25, chipTrayH = 0.2;
    static constexpr int chipColumns = 4, chipRows = 2;
    static constexpr double chipMax = 40;  // a chip's side, where its cell holds it
    static constexpr double middleLeftW = 0.25;
    static constexpr double machineMaxW = 500, machineH = 0.4;
    static constexpr double rightColumnW = 0.25;
    // The right column's distance from the window's right edge.
    static constexpr double rightMarginW = 0.008;
    static constexpr double winnerBoxW = 0.22, winnerBoxH = 0.14;
    static constexpr double resultsBoxW = 0.25, resultsBoxH = 0.1;
    static constexpr double confirmW = 0.18, confirmH = 0.065;
    // "Cancel Bet" and "Specific Cancel Bet", side by side under "Bet Ok".
    static constexpr double cancelW = 0.14, specificCancelW = 0.15, clearH = 0.055;
    static constexpr double clearGap = 10, clearBelowH = 0.01;

    // 3. The board's number buttons: the picture in each cell and its label (the zeros' label
    // has a fixed size, the others' a share of W), shrunk to fit the widest.
    static constexpr double numberButtonW = 0.05, numberButtonH = 0.06, zeroButtonH = 0.07;
    static constexpr double numberTextW = 0.015, numberTextMaxW = 0.045;
    static constexpr int zeroText = 25;

    // 4. The bottom band: "Total Bet", the minimum line and "Leave Table".
    static constexpr double bottomInset = 15;  // from the left and right edges
    static constexpr double bottomLift = 4;    // from the bottom edge
    static constexpr double totalW = 0.15, totalH = 0.05;
    static constexpr double minimumW = 0.6, minimumH = 0.055;
    static constexpr double leaveW = 0.13, leaveH = 0.05;

    // The history button over the stage, top left; the icon and the word in it.
    static constexpr double historyLeftW = 0.015, historyTopH = 0.015, historyH = 0.065;
    static constexpr double historyMinW = 160, historyWidthPerHeight = 3;
    static constexpr int historyCornerRadius = 8;
    static constexpr int historyIcon = 20, historyIconGap = 6;
    // The picture's clock takes its left end, this share of its height; the right end is kept.
    static constexpr double historyClockPerHeight = 1.05;
    static constexpr int historyRightInset = 8;

    // The message bar, between "Total Bet" and "Leave Table".
    static constexpr int messageGap = 8, messageH = 48;

    // Text sizes.
    static constexpr double balanceTextW = 0.012;
    static constexpr int balanceTextPlus = 8;
    static constexpr int winnerText = 25, resultsText = 18, newestResultText = 22;
    static constexpr int resultsWeight = 700, newestResultWeight = 900;
    static constexpr int confirmText = 18, clearText = 15, totalText = 16, minimumText = 18;
    static constexpr int leaveText = 16, historyText = 16, messageText = 18;
    // The clear buttons' captions shrink to fit their button less this, down to the least size.
    static constexpr int clearTextInset = 8, leastText = 6;

    // The exit question.
    static constexpr double exitTextSize = 40;
    static constexpr double exitButtonW = 0.12;
    static constexpr int exitButtonH = 50;

    // Durations.
    static constexpr int inactivityMs = 1200 * 1000;  // no touch this long ends the session
    static constexpr int redBarMs = 2000;             // a refusal's red message bar
};

}  // namespace kavra
