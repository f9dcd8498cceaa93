#pragma once

namespace kavra {

// The ten-number wheel table's sizes. Values ending in W or H are shares of the screen's width
// W and height H (HW: a height as a share of W); those ending in "OfBox" or "OfBar" are shares
// of the box's or the bottom bar's height; the others are logical pixels.
struct ZozErozidLook {
    // The wheel, centred on the foot of its band, and what lies over its middle and its top.
    static constexpr double wheelDiameterW = 1 / 1.5;
    static constexpr double wheelBandW = 1 / 3.35;  // the wheel's centre lies at the foot of it
    static constexpr double centreW = 1 / 9.0, centreH = 1 / 5.0;
    static constexpr double markerW = 1 / 32.0, markerHW = 1 / 30.0;

    // The top band: score and time on the left, winner and last data on the right, each a word
    // over its box.
    static constexpr double edgeW = 0.012;  // from the left and right edges
    static constexpr double wordW = 0.09, wordH = 0.035;
    static constexpr double boxW = 0.14, boxH = 0.065;
    static constexpr double rightColumnW = 0.2;  // the last data's width; the winner box centred
    static constexpr double firstWordTopH = 0.01, firstBoxTopH = 0.048;
    static constexpr double secondWordTopH = 0.125, secondBoxTopH = 0.163;
    static constexpr double timerBlinkOutW = 0.008, timerBlinkOutH = 0.012;  // round the time box
    static constexpr double valueTextOfBox = 0.5, timeTextOfBox = 0.55;
    static constexpr int valueWeight = 700;
    static constexpr double timeTextStart = 20;  // until the first layout
    static constexpr int winnerBoxRadius = 8, winnerBoxBorder = 2;

    // The middle band: the two chip trays at the edges, the buttons under them, the treasure
    // chests and the stars.
    static constexpr double bandTopH = 1 / 2.9, bandH = 1 / 2.4;
    static constexpr double trayW = 1 / 5.0, trayH = 0.125;
    static constexpr double chipW = 1 / 22.0, chipH = 1 / 12.0;
    static constexpr double buttonsBelowTrayH = 0.02;
    static constexpr double buttonEdgeW = 0.005, buttonGapW = 0.01;
    static constexpr double takeW = 0.1, takeH = 0.045, cancelW = 0.14, cancelH = 0.045;
    static constexpr double infoW = 0.05, infoH = 0.055, betOkW = 0.1, betOkH = 0.042;
    static constexpr double treasureH = 1 / 2.6, treasureBelowBandH = 0.02;
    // The seven stars: (from the left or from the right, share of W) and top (share of H).
    struct StarPlace {
        bool fromRight;
        double x;
        double top;
    };
    static constexpr StarPlace stars[7] = {{false, 1 / 2.4, 1 / 2.15},  {false, 1 / 2.8, 1 / 2.2},
                                           {true, 1 / 3.0, 1 / 2.6},    {false, 1 / 3.0, 1 / 2.6},
                                           {true, 1 / 3.3, 1 / 2.15},   {false, 1 / 3.3, 1 / 2.15},
                                           {false, 1 / 2.105, 1 / 1.68}};

    // The ten number cells over the bottom bar, and the bar: the total, the message line and
    // "Exit".
    static constexpr double tileW = 1 / 17.0, tileHW = 1 / 24.0;
    static constexpr double tileOfCell = 0.6;  // the tile's share of its cell's height
    static constexpr double cellsAboveBarH = 0.015;
    static constexpr double bottomBarH = 1 / 14.5;
    static constexpr double totalW = 0.16, exitW = 0.16, messageW = 1 / 1.65;
    static constexpr double messageInsetW = 0.02;  // the message's text within its box
    static constexpr double barTextOfBar = 0.45, messageTextOfBar = 0.38;
    static constexpr int exitRadius = 20;  // the exit box's rounded outer corners

    // The exit question's buttons.
    static constexpr double exitButtonW = 0.12;
    static constexpr int exitButtonH = 50;
};

}  // namespace kavra
