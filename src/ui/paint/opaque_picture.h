#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

namespace kavra::paint {

// Whether no pixel of `image` lets anything through.
bool isOpaque(const QImage& image);

// `image` as a pixmap, in an opaque format when every pixel is opaque: drawing it then copies
// pixels instead of blending them, which for a picture the size of the screen is most of a
// frame's cost. The device pixel ratio is kept.
QPixmap fastPixmap(const QImage& image);

// A widget's background picture stretched over it: smoothly scaled once for each size and
// device pixel ratio, then only the area asked for copied. `under` shows where the picture lets
// anything through, or where it is missing.
class StretchedBackground {
public:
    StretchedBackground(QString asset, QColor under) : asset_(std::move(asset)), under_(under) {}
    // Paints the background of `widget` in `area` (widget coordinates).
    void paint(QPainter& p, const QWidget& widget, const QRegion& area);

private:
    QString asset_;
    QColor under_;
    QPixmap scaled_;
};

}  // namespace kavra::paint
