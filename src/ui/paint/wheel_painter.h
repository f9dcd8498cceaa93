#pragma once

#include "ui/paint/turning_disc.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QRegion>

class QPainter;

namespace kavra::paint {

// A wheel: its face picture, rendered once at the size it is shown and then only turned (by a
// TurningDisc), and a ball that travels round the centre. Angles are radians; a growing face angle
// turns the face clockwise; the ball is drawn at its rest point turned by minus its angle
// (counter-clockwise for a growing angle).
class WheelPainter {
public:
    explicit WheelPainter(QPixmap face = {}) : disc_(std::move(face)) {}
    bool hasFace() const { return disc_.hasFace(); }

    // The face filling `square`, turned by `angle` about its centre. `smooth` off samples the
    // face without filtering, which costs a fraction while a large face turns fast.
    void paintFace(QPainter& p, const QRectF& square, double angle, bool smooth = true);

    // A turning face is written straight into the target's pixels (see TurningDisc).
    using Sampling = TurningDisc::Sampling;
    using Turn = TurningDisc::Turn;
    bool turnInto(QImage& target, const Turn& turn, const QRegion& clip) {
        return disc_.turnInto(target, turn, clip);
    }
    bool turnOnDevice(QPainter& p, const Turn& turn, const QRegion& exposed) {
        return disc_.turnOnDevice(p, turn, exposed);
    }

    struct Ball {
        QPointF restPoint;  // the ball's centre at angle 0, relative to the square's top-left
        double diameter = 15;
        QColor colour = Qt::white;
    };
    void paintBall(QPainter& p, const QRectF& square, const Ball& ball, double angle);
    // Where the ball's centre is drawn for an angle (what paintBall draws).
    static QPointF ballCentre(const QRectF& square, const Ball& ball, double angle);

    int faceBuilds() const { return disc_.faceBuilds(); }

    // Whole pixels covering the ellipse inscribed in `box`, as `bands` rectangles one over the
    // other, each as wide as the ellipse at its widest row in the band: what a turning face
    // changes, without the box's corners (and whatever stands over them).
    static QRegion ellipseCover(const QRectF& box, int bands);

private:
    TurningDisc disc_;
};

}  // namespace kavra::paint
