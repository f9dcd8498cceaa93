#include "ui/paint/wheel_painter.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace kavra::paint {

void WheelPainter::setFace(QPixmap face) {
    source_ = std::move(face);
    face_ = {};
    facePx_ = 0;
}

const QImage& WheelPainter::face(int sizePx) {
    if (facePx_ == sizePx && !face_.isNull()) return face_;
    face_ = QImage(sizePx, sizePx, QImage::Format_ARGB32_Premultiplied);
    face_.fill(Qt::transparent);
    QPainter p(&face_);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(0, 0, sizePx, sizePx), source_);
    p.end();
    facePx_ = sizePx;
    ++builds_;
    return face_;
}

void WheelPainter::paintFace(QPainter& p, const QRectF& square, double angle, bool smooth) {
    if (source_.isNull() || square.isEmpty()) return;
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const double side = std::min(square.width(), square.height());
    const QRectF box(square.center().x() - side / 2, square.center().y() - side / 2, side, side);
    const int px = std::max(1, static_cast<int>(std::lround(side * dpr)));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.translate(box.center());
    p.rotate(angle * 180.0 / M_PI);  // clockwise on screen for a positive angle
    p.translate(-box.center());
    p.drawImage(box, face(px));
    p.restore();
}

QPointF WheelPainter::ballCentre(const QRectF& square, const Ball& ball, double angle) {
    QTransform t;
    t.translate(square.center().x(), square.center().y());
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
