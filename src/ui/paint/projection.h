#pragma once

#include <QMatrix4x4>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <optional>

namespace kavra::paint {

// A flat picture (a board, a wheel's stage) seen in perspective. The chain is built as 4x4
// matrices, the way 3-D transforms are described: a perspective entry, rotations about the
// x, y and z axes, moves, shears and scales. Everything drawn lies on the z = 0 plane, where
// the chain reduces to a projective QTransform; painting goes through that transform and taps
// come back through its inverse, so taps follow whatever the picture shows.
class Projection {
public:
    Projection() { setMatrix(QMatrix4x4()); }
    explicit Projection(const QMatrix4x4& m) { setMatrix(m); }

    // --- building the chain; each step applies after the ones before it ------------------
    // The steps act about the origin set here (for example the board's centre), like a
    // transform applied about an alignment point.
    class Chain {
    public:
        explicit Chain(QPointF origin = {}) : origin_(origin) {}
        Chain& perspective(double entry32);  // the (row 3, column 2) entry
        Chain& rotateX(double radians);
        Chain& rotateY(double radians);
        Chain& rotateZ(double radians);
        Chain& translate(double dx, double dy);
        Chain& scale(double s);
        Chain& shearY(double factor);      // y += factor * x
        Chain& then(const QMatrix4x4& m);  // any other step, applied about the origin
        // A tilt as 3-D transforms are usually written: a matrix with the perspective entry,
        // multiplied on the right by rotations about x, then y, then z (so the z rotation
        // acts on the picture first and the perspective last).
        Chain& tilt(double entry32, double rx, double ry = 0, double rz = 0);
        // The chain about its origin, then moved by `offset`.
        QMatrix4x4 matrix(QPointF offset = {}) const;

    private:
        QPointF origin_;
        QMatrix4x4 m_;  // accumulated, about the origin
    };

    void setMatrix(const QMatrix4x4& m);
    const QMatrix4x4& matrix() const { return matrix_; }
    // The projective 3x3 transform of the z = 0 plane.
    const QTransform& transform() const { return transform_; }
    bool invertible() const { return inverse_.has_value(); }

    QPointF map(QPointF p) const { return transform_.map(p); }
    QPolygonF map(const QRectF& r) const { return transform_.map(QPolygonF(r)); }
    // The point of the plane shown at a screen point; none when the chain cannot be inverted
    // or the point lies on or beyond the horizon.
    std::optional<QPointF> unmap(QPointF screen) const;
    // How much a small thing at `p` grows or shrinks on screen (the square root of the
    // local area ratio), for drawing upright things at mapped points.
    double localScale(QPointF p) const;

private:
    QMatrix4x4 matrix_;
    QTransform transform_;
    std::optional<QTransform> inverse_;
};

// The 2-D projective reduction of a 4x4 matrix for points with z = 0.
QTransform planeTransform(const QMatrix4x4& m);

}  // namespace kavra::paint
