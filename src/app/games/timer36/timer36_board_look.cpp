/*
 * Supplies the two boards' looks as shared constants, each built once on first use: one is the
 * struct's defaults unchanged, the other those defaults with selected fields overwritten.
 */
#include "app/games/timer36/timer36_board_look.h"

#include "app/games/timer36/timer36_variant.h"

namespace kavra {

const Timer36BoardLook& Timer36BoardLook::divi36() {
    static const Timer36BoardLook look;
    return look;
}

const Timer36BoardLook& Timer36BoardLook::zevar36() {
    static const Timer36BoardLook look = [] {
        Timer36BoardLook l;
        l.marginLeftW = 0.04;
        l.marginTopH = 0.03;
        // Inside areas are placed from the stage's edge, not the board's, so they must follow the
        // left margin: 0.09 down to 0.04 is a move of -0.05.
        l.insideShiftW = -0.05;
        l.barRowTopW[1] = 0.11;
        l.barRowTopW[2] = 0.19;
        l.top115H = -1;  // on its line
        l.top117And121W = 0.082;
        l.top164To168W = 0.165;
        l.text19To36 = QStringLiteral("19 to 36");
        l.text1To18 = QStringLiteral("1 to 18");
        l.zeroWidthW = 0.055;
        l.zeroOutline = 4;
        l.chipBoxBorder = 3.5;
        l.chipBoxRightW = 0.3;
        l.chipSound = false;
        l.selectedRingWidth = 2;
        l.selectedRingGold = false;
        l.markerScale = 0.25;
        l.secondaryClickRemoves = false;
        return l;
    }();
    return look;
}

const Timer36BoardLook& Timer36BoardLook::of(const Timer36Variant& variant) {
    return variant.owner == TimerOwner::Zevar36 ? zevar36() : divi36();
}

}  // namespace kavra
