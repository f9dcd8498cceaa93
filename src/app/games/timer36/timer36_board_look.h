#pragma once

#include <QString>

namespace kavra {

struct Timer36Variant;

// How the two variants' boards differ, as fractions of the stage's width W and height H
// unless said otherwise (pixels are logical pixels).
struct Timer36BoardLook {
    double marginLeftW = 0.09;  // the board within its area
    double marginTopH = 0.02;
    // Inside tap areas: the bars across the vertical lines and the circles on the horizontal ones.
    double insideShiftW = 0;  // added to every inside area's left edge
    double barRowTopW[3] = {0.04, 0.13, 0.23};
    double circleLineTopH[3] = {0.165, 0.335, 0.49};
    // A few circles sit off their line (code -> top); a negative value keeps the line's top.
    double top115H = 0.172;
    double top117And121W = 0.1;
    double top164To168W = 0.188;
    QString text19To36 = QStringLiteral("19to36");
    QString text1To18 = QStringLiteral("1to18");
    double zeroWidthW = 0.068;
    double zeroOutline = 8;
    double chipBoxBorder = 6;
    double chipBoxRightW = 0.2;
    bool chipSound = true;
    double selectedRingWidth = 3.5;
    bool selectedRingGold = true;  // gold (247, 208, 0); otherwise yellow
    double markerScale = 0.5;      // of the marker picture's own size
    bool secondaryClickRemoves = true;

    static const Timer36BoardLook& of(const Timer36Variant& variant);
    static const Timer36BoardLook& divi36();
    static const Timer36BoardLook& zevar36();
};

}  // namespace kavra
