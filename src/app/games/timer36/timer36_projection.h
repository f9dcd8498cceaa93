#pragma once

#include "ui/paint/projection.h"

#include <QSizeF>

namespace kavra {

struct Timer36Variant;

// The board of a Timer 36 table as the player sees it from the seat, for a stage of the given
// size (the board is laid out in the stage's own frame, W x H).
paint::Projection timer36BoardProjection(const Timer36Variant& variant, QSizeF stage);

}  // namespace kavra
