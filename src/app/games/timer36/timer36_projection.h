#pragma once

#include "ui/paint/projection.h"

#include <QSizeF>

namespace kavra {

struct Timer36Variant;

// The width the board is laid out and projected at, whatever the stage's size. Its pixel sizes
// (texts, borders, tap circles) and the perspective, which counts in pixels, are those of a
// 1920 pixel wide stage; on any other stage the seen board is that one scaled, so that no text
// outgrows its field and the board keeps its shape and its distance from the wheel stage.
inline constexpr double kTimer36BoardReferenceW = 1920;

// The board's own frame for a stage: the reference width, at the stage's proportions.
QSizeF timer36BoardFrame(QSizeF stage);

// The board of a Timer 36 table as the player sees it from the seat, for a stage of the given
// size: from the board's frame (timer36BoardFrame) to the stage.
paint::Projection timer36BoardProjection(const Timer36Variant& variant, QSizeF stage);

}  // namespace kavra
