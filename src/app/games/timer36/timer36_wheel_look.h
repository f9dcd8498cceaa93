#pragma once

namespace kavra {

struct Timer36Variant;

// How the two variants' wheels differ.
struct Timer36WheelLook {
    int plainTurnMs = 2000;
    double ballDiameter = 15;
    double ballWheelW = 0.23;  // of W
    double stageW = 0.235;     // of W
    double stageH = 0.55;      // of H
    bool stageRed = false;
    // Divi 36's ball wheel is also drawn through a matrix whose entries all lie in the z column;
    // the wheel is a flat picture (z = 0), so that matrix moves no pixel and is not applied.
    double frontPictureW = 0.05;  // "thudi" height, of W
    double frontPictureAboveW = 0.032;
    bool hidesWinningNumber = true;  // while hideValue is set

    static const Timer36WheelLook& of(const Timer36Variant& variant);
};

namespace timer36 {
// The wheel's face, for both wheels and the stage.
inline constexpr char kWheelPicture[] = "assets/timer_36/wheel.png";
// The picture that stands before the stage.
inline constexpr char kFrontPicture[] = "assets/timer_36/thudi.png";
}  // namespace timer36

}  // namespace kavra
