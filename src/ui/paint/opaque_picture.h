#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kavra::paint {

// Whether no pixel of `image` lets anything through.
bool isOpaque(const QImage& image);

// `image` as a pixmap, in an opaque format when every pixel is opaque: drawing it then copies
// pixels instead of blending them, which for a picture the size of the screen is most of a
// frame's cost. The device pixel ratio is kept.
QPixmap fastPixmap(const QImage& image);

// A background picture stretched over `logical` at `dpr`, smoothly scaled once; empty when the
// picture is missing.
QPixmap stretchedBackground(const QPixmap& source, QSize logical, double dpr);

}  // namespace kavra::paint
