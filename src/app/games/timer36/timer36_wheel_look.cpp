/*
 * Chooses the wheel's figures by the variant's owner: Zevar36 gets its own set, any other owner
 * the struct's defaults.
 */
#include "app/games/timer36/timer36_wheel_look.h"

#include "app/games/timer36/timer36_variant.h"

namespace kavra {

const Timer36WheelLook& Timer36WheelLook::of(const Timer36Variant& variant) {
    static const Timer36WheelLook divi;
    // Fields not set here, such as stageH, keep the defaults.
    static const Timer36WheelLook zevar = [] {
        Timer36WheelLook l;
        l.plainTurnMs = 1500;
        l.ballDiameter = 10;
        l.ballWheelW = 0.29;
        l.stageW = 0.29;
        l.stageRed = true;
        l.frontPictureW = 0.065;
        l.frontPictureAboveW = 0.035;
        l.hidesWinningNumber = false;
        return l;
    }();
    return variant.owner == TimerOwner::Zevar36 ? zevar : divi;
}

}  // namespace kavra
