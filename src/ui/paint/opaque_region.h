#pragma once

#include <QImage>
#include <QRegion>

namespace kavra::paint {

// The part of a picture whose pixels are all fully opaque, as a handful of rectangles in the
// picture's logical coordinates (its device pixels divided by its pixel ratio, whole logical
// pixels only): for each band of `bandRows` device rows, the longest run of columns opaque in
// every row of the band. Whatever lies under that part cannot be seen while the picture is
// drawn at its place, so a widget under it need not be painted there.
QRegion opaqueRegion(const QImage& picture, int bandRows = 8);

}  // namespace kavra::paint
