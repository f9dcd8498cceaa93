#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace kavra::paint {

// A diamond touching the middles of the box's sides, filled and outlined in black.
struct DiamondPainter {
    QColor fill;
    double outline = 0.7;
    static QPainterPath path(const QRectF& box);
    void paint(QPainter& p, const QRectF& box) const;
};

// The five-sided frame around the zero: a point at the top middle, the right side's middle,
// the bottom middle, the bottom-left corner and back up the left side, outlined in white and
// not filled.
struct TemplePainter {
    double outline = 8;
    QColor colour = Qt::white;
    static QPainterPath path(const QRectF& box);
    void paint(QPainter& p, const QRectF& box) const;
};

// A timer ring: an arc from the top, counter-clockwise by a share of the full circle. Drawn
// with a line as wide as the radius it reads as a pie slice.
struct PercentRingPainter {
    QColor progress;
    double lineWidth = 5;

    // The error text for a fraction the ring refuses (outside 0..1), none for a good one.
    static std::optional<QString> refusal(double fraction);
    // Paints in the square of side 2 * radius at `box`'s centre; `fraction` must be valid.
    void paint(QPainter& p, const QRectF& box, double radius, double fraction) const;
};

}  // namespace kavra::paint
