#pragma once

namespace kavra {

// The sizes Divi 36 and Zevar 36 share, by the part of the screen they belong to. Values ending
// in W or H are shares of the screen's width W and height H (HW: a height as a share of W); the
// others are logical pixels or font pixel sizes. What tells the two variants apart is data of
// the variant (Timer36Look, Timer36BoardLook).
struct Timer36ScreenLook {
    // The screen itself: the confirm button, the wheel stage, the captions' strip.
    struct View {
        static constexpr double confirmW = 0.14, confirmH = 0.07;
        // The wheel stage's distance from the window's top and right edges.
        static constexpr double stageMarginH = 0.01;
        // The height of the captions' strip at the top.
        static constexpr double captionsH = 0.12;
    };

    // The top panel: the results column, the result box, MIN/MAX and the rules button.
    struct TopPanel {
        static constexpr double columnW = 0.08;
        static constexpr double emptyColumnH = 0.36;
        static constexpr double columnInsetW = 0.01;
        static constexpr double resultText = 18;
        static constexpr double gapW = 0.008;  // between the panel's parts
        static constexpr double minMaxTextW = 0.009;
        static constexpr double minMaxW = 0.165, minMaxH = 0.095;
        static constexpr double emptyBoxW = 0.16, emptyBoxH = 0.1;  // in MIN/MAX's place
        static constexpr double rulesHW = 0.02;                     // the rules button's height
    };

    // The result box: the winning number's strip and the two lines under it.
    struct ResultBox {
        static constexpr double diviStripHW = 0.07;
        static constexpr double diviLinesTextW = 0.013;
        static constexpr double diviLineSpacing = 1.6;
        static constexpr double zevarStakeTextW = 0.02, zevarWonTextW = 0.015;
        static constexpr double zevarLineSpacing = 1.4;
        static constexpr double zevarStakeW = 0.07;  // the stake's line, at the right
    };

    // The bottom bar: the neighbour button over the balance, the name, the round's buttons,
    // "Time Left:" over its watch and "Leave Table".
    struct BottomBar {
        // Remove, double, repeat or clear, and history; the box that keeps a hidden one's place.
        static constexpr double buttonW = 0.11, buttonH = 0.08, emptyH = 0.05;
        static constexpr double neighbourW = 0.1, neighbourH = 0.08;
        static constexpr double timeTextW = 0.012;
        static constexpr double watchW = 0.1;
        // The ring on the watch: its line width and radius are W divided by these.
        static constexpr double ringLineParts = 23, ringRadiusParts = 24;
        static constexpr double leaveW = 0.12, leaveHW = 0.024;
        static constexpr double infoBoxW = 0.15, infoBoxH = 0.095;  // the balance and the name
        static constexpr double infoTextW = 0.015;
    };

    // The board: its coins' amounts, the red and black diamonds, the winning number's marker,
    // and where each variant's board lies on its stage.
    struct Board {
        static constexpr double markerSpaceW = 0.015;  // between the marker and its cell
        // The chip's coin, between its 0.042 W width and 0.038 W height.
        static constexpr double chipCoinW = 0.04;
        static constexpr double oneDigitW = 0.02, twoDigitsW = 0.015;
        static constexpr double moreDigitsW = 0.01, moreDigitsInsideW = 0.008;
        static constexpr double diamondW = 0.08, diamondHW = 0.05;
        // Divi 36's board: moved from the stage's middle before it is turned, and lifted after.
        static constexpr double diviShiftW = -0.015, diviShiftH = 0.115, diviLiftH = 0.06;
        // Zevar 36's board: its top-left corner, a little below the left middle of the table.
        static constexpr double zevarTopH = 0.55;
    };

    // The neighbour dialog: the track, the sector row in its inner box, the pocket fields
    // round it, the coins on them and the focus ring's least side.
    struct NeighbourDialog {
        static constexpr double trackW = 0.8, trackH = 0.3;
        static constexpr double innerW = 0.71, innerH = 0.11;
        static constexpr double pocketW = 32, pocketH = 28;
        static constexpr double coinW = 0.03;                   // a coin's diameter on the track
        static constexpr double sectorW[3] = {0.2, 0.18, 0.2};  // the fourth takes the rest
        static constexpr double ringLeastW = 0.03;
    };

    // The game history dialog.
    struct History {
        static constexpr double diviW = 0.75, dialogH = 0.85;  // Zevar 36's spans the width
        static constexpr double diviMarginW = 0.04, diviMarginH = 0.04;
        static constexpr double zevarTitleBarH = 0.07, zevarRowH = 0.05;
    };

    // The rules page.
    struct Rules {
        static constexpr double marginW = 0.02, marginH = 0.02;
        static constexpr double backTextH = 0.022;
        static constexpr double backW = 0.12, backH = 0.05;
        static constexpr double columnW = 0.7, spacingH = 0.015;
        static constexpr double bodyTextW = 0.008, introTextW = 0.0085, headingTextW = 0.015;
        static constexpr double cellTextW = 0.009;
        static constexpr double tableW = 0.38, blockW = 0.66;
    };
};

}  // namespace kavra
