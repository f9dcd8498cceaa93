#pragma once

#include <QImage>
#include <QRegion>

namespace kavra::paint {

// A part of a picture whose pixels are all fully opaque, as one rectangle in the picture's
// logical coordinates (its device pixels divided by its pixel ratio, whole logical pixels
// only): the largest one over bands of `bandRows` device rows that lies in each band's longest
// run of columns opaque in all its rows. Whatever lies under it cannot be seen while the
// picture is drawn at its place, so a widget under it need not be painted there.
QRegion opaqueRegion(const QImage& picture, int bandRows = 8);

// The whole logical pixels inside a rectangle of device pixels at pixel ratio `dpr`: what a
// part of a picture found opaque in device pixels covers for certain. Empty where none is.
QRect insideLogical(const QRect& devicePixels, double dpr);

}  // namespace kavra::paint
