/*
 * Turns a box into an outline path and paints it, or paints a share of a circle as one thick arc.
 * The path functions are pure geometry, and the paint methods stroke or fill what they return. The
 * paint methods save the painter and restore it, so the pen, brush and antialiasing hint set here
 * don't leak into the caller's later drawing.
 */
#include "ui/paint/shape_painters.h"

#include <QLocale>
#include <QPainter>
#include <cmath>

namespace kavra::paint {

QPainterPath DiamondPainter::path(const QRectF& b) {
    QPainterPath path;
    path.moveTo(b.left() + b.width() / 2, b.top());
    path.lineTo(b.right(), b.top() + b.height() / 2);
    path.lineTo(b.left() + b.width() / 2, b.bottom());
    path.lineTo(b.left(), b.top() + b.height() / 2);
    path.closeSubpath();
    return path;
}

void DiamondPainter::paint(QPainter& p, const QRectF& box) const {
    const QPainterPath shape = path(box);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Filling comes before stroking, so the outline's inner half stays on top of the fill.
    p.fillPath(shape, fill);
    p.strokePath(shape, QPen(Qt::black, outline));
    p.restore();
}

QPainterPath TemplePainter::path(const QRectF& b) {
    QPainterPath path;
    path.moveTo(b.left() + b.width() / 2, b.top());
    path.lineTo(b.right(), b.top() + b.height() / 2);
    path.lineTo(b.left() + b.width() / 2, b.bottom());
    path.lineTo(b.left(), b.bottom());
    path.lineTo(b.left(), b.top() + b.height() / 300);
    path.closeSubpath();
    return path;
}

void TemplePainter::paint(QPainter& p, const QRectF& box) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(path(box), QPen(colour, outline));
    p.restore();
}

std::optional<QString> PercentRingPainter::refusal(double fraction) {
    // Written as an accepted range so that NaN, which fails both comparisons, is refused too.
    if (fraction >= 0.0 && fraction <= 1.0) return std::nullopt;
    // The value as decimal text that always shows it is a fraction ("2.0", "1.125").
    QString value = QString::number(fraction, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(fraction) && !value.contains(QLatin1Char('.')) &&
        !value.contains(QLatin1Char('e')))
        value += QStringLiteral(".0");
    return QStringLiteral("Percent value must be a double between 0.0 and 1.0, but it's ") + value;
}

void PercentRingPainter::paint(QPainter& p, const QRectF& box, double radius,
                               double fraction) const {
    if (refusal(fraction)) return;
    // The pen is centred on the arc, so half its width comes off the radius: radius 50 with width
    // 5 gives r = 47.5 and a band from 45 to 50.
    const double r = radius - lineWidth / 2;
    if (!(r > 0) || fraction <= 0) return;
    const QRectF arc(box.center().x() - r, box.center().y() - r, 2 * r, 2 * r);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(progress, lineWidth, Qt::SolidLine, Qt::FlatCap));
    // Qt counts in sixteenths of a degree, counter-clockwise from three o'clock: the top is 90.
    const int span = static_cast<int>(std::lround(fraction * 360.0 * 16));
    // A quarter gives 1440 of 5760 steps; a share that rounds to all 5760 is drawn as a closed
    // ellipse.
    if (span >= 360 * 16)
        p.drawEllipse(arc);
    else
        p.drawArc(arc, 90 * 16, span);
    p.restore();
}

}  // namespace kavra::paint
