#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace kavra::paint {

// A wheel: its face picture, rendered once at the size it is shown and then only turned, and a
// ball that travels round the centre. Angles are radians; a growing face angle turns the face
// clockwise; the ball is drawn at its rest point turned by minus its angle (counter-clockwise
// for a growing angle).
class WheelPainter {
public:
    explicit WheelPainter(QPixmap face = {}) : source_(std::move(face)) {}
    void setFace(QPixmap face);
    bool hasFace() const { return !source_.isNull(); }

    // The face filling `square`, turned by `angle` about its centre. `smooth` off samples the
    // face without filtering, which costs a fraction while a large face turns fast.
    void paintFace(QPainter& p, const QRectF& square, double angle, bool smooth = true);

    struct Ball {
        QPointF restPoint;  // the ball's centre at angle 0, relative to the square's top-left
        double diameter = 15;
        QColor colour = Qt::white;
    };
    void paintBall(QPainter& p, const QRectF& square, const Ball& ball, double angle);
    // Where the ball's centre is drawn for an angle (what paintBall draws).
    static QPointF ballCentre(const QRectF& square, const Ball& ball, double angle);

    int faceBuilds() const { return builds_; }

private:
    const QImage& face(int sizePx);

    QPixmap source_;
    QImage face_;
    int facePx_ = 0;
    int builds_ = 0;
};

}  // namespace kavra::paint
