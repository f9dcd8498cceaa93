/*
 * Paints a wheel's face and ball through a QPainter and works out the area a turning face touches.
 * The face goes through the disc's cached picture, while the ball is drawn afresh as a plain
 * ellipse over whatever is there. Both turn about the centre of the same square, in opposite
 * directions.
 */
#include "ui/paint/wheel_painter.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kavra::paint {

void WheelPainter::paintFace(QPainter& p, const QRectF& square, double angle, bool smooth) {
    if (!disc_.hasFace() || square.isEmpty()) return;
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const double side = std::min(square.width(), square.height());
    const QRectF box(square.center().x() - side / 2, square.center().y() - side / 2, side, side);
    // Rendered in device pixels, so a side of 100 at ratio 1.5 asks for 150; at least 1 keeps a
    // tiny square from asking for an empty picture.
    const int px = std::max(1, static_cast<int>(std::lround(side * dpr)));
    TurningDisc::paintTurned(p, box, disc_.face(px), angle, smooth);
}

QRegion WheelPainter::ellipseCover(const QRectF& box, int bands) {
    QRegion cover;
    if (box.isEmpty() || bands < 1) return cover;
    const double a = box.width() / 2, b = box.height() / 2;
    const QPointF c = box.center();
    const int top = static_cast<int>(std::floor(box.top()));
    const int bottom = static_cast<int>(std::ceil(box.bottom()));
    for (int i = 0; i < bands; ++i) {
        // Neighbouring bands share an edge, so rounding leaves no gap: 10 rows in 3 bands split at
        // 0, 3, 6 and 10.
        const int y0 = top + (bottom - top) * i / bands;
        const int y1 = top + (bottom - top) * (i + 1) / bands;
        if (y1 <= y0) continue;
        // The band's row nearest the centre is its widest.
        const double nearest = std::clamp(c.y(), double(y0), double(y1));
        const double v = std::min(1.0, std::abs(nearest - c.y()) / b);
        // With v = 0.6 the half-width is 0.8 of a.
        const double half = a * std::sqrt(1 - v * v);
        const int x0 = static_cast<int>(std::floor(c.x() - half));
        const int x1 = static_cast<int>(std::ceil(c.x() + half));
        cover += QRect(x0, y0, x1 - x0, y1 - y0);
    }
    return cover;
}

QPointF WheelPainter::ballCentre(const QRectF& square, const Ball& ball, double angle) {
    QTransform t;
    t.translate(square.center().x(), square.center().y());
    // QTransform applies the last call first: centre to origin, turn, move back.
    t.rotateRadians(-angle);
    t.translate(-square.center().x(), -square.center().y());
    return t.map(square.topLeft() + ball.restPoint);
}

void WheelPainter::paintBall(QPainter& p, const QRectF& square, const Ball& ball, double angle) {
    const QPointF c = ballCentre(square, ball, angle);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ball.colour);
    p.drawEllipse(c, ball.diameter / 2, ball.diameter / 2);
    p.restore();
}

}  // namespace kavra::paint
