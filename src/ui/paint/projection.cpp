/*
 * Builds 3D transforms step by step and applies them to a flat plane at z = 0. Chain collects the
 * steps and matrix() places them around an origin; setMatrix() reduces such a matrix to a plane
 * transform and keeps its inverse where there is one. unmap() uses that inverse to go from the
 * screen back to the plane.
 */
#include "ui/paint/projection.h"

#include <cmath>

namespace kavra::paint {

// The third column is dropped because z is 0 on the plane, and the third row because the resulting
// depth is not needed.
QTransform planeTransform(const QMatrix4x4& m) {
    // x' = (m00 x + m01 y + m03) / w, y' = (m10 x + m11 y + m13) / w,
    // w = m30 x + m31 y + m33; QTransform keeps its matrix transposed.
    return QTransform(m(0, 0), m(1, 0), m(3, 0), m(0, 1), m(1, 1), m(3, 1), m(0, 3), m(1, 3),
                      m(3, 3));
}

// --- chain -------------------------------------------------------------------------------------

Projection::Chain& Projection::Chain::then(const QMatrix4x4& step) {
    // Multiplying from the left applies the new step after the earlier ones: translate(10, 0)
    // followed by scale(2) takes x = 1 to (1 + 10) * 2 = 22.
    m_ = step * m_;
    return *this;
}

// Sets w to 1 + entry32 * z, so it changes only points that earlier steps have moved off z = 0.
Projection::Chain& Projection::Chain::perspective(double entry32) {
    QMatrix4x4 p;
    p(3, 2) = static_cast<float>(entry32);
    return then(p);
}

namespace {
QMatrix4x4 rotation(double radians, float x, float y, float z) {
    QMatrix4x4 r;
    // QMatrix4x4 rotates by degrees.
    r.rotate(static_cast<float>(radians * 180.0 / M_PI), x, y, z);
    return r;
}
}  // namespace

Projection::Chain& Projection::Chain::rotateX(double radians) {
    return then(rotation(radians, 1, 0, 0));
}

Projection::Chain& Projection::Chain::rotateY(double radians) {
    return then(rotation(radians, 0, 1, 0));
}

Projection::Chain& Projection::Chain::rotateZ(double radians) {
    return then(rotation(radians, 0, 0, 1));
}

// Adds the whole product as one step. A point is turned about z first, then y, then x, and gets
// the perspective last, the same as chaining rotateZ, rotateY, rotateX and perspective.
Projection::Chain& Projection::Chain::tilt(double entry32, double rx, double ry, double rz) {
    QMatrix4x4 p;
    p(3, 2) = static_cast<float>(entry32);
    return then(p * rotation(rx, 1, 0, 0) * rotation(ry, 0, 1, 0) * rotation(rz, 0, 0, 1));
}

Projection::Chain& Projection::Chain::translate(double dx, double dy) {
    QMatrix4x4 t;
    t.translate(static_cast<float>(dx), static_cast<float>(dy));
    return then(t);
}

Projection::Chain& Projection::Chain::scale(double s) {
    QMatrix4x4 t;
    t.scale(static_cast<float>(s), static_cast<float>(s), 1.0f);
    return then(t);
}

Projection::Chain& Projection::Chain::shearY(double factor) {
    QMatrix4x4 t;
    // Makes y' = y + factor * x: with 0.5, the point (10, 0) goes to (10, 5).
    t(1, 0) = static_cast<float>(factor);
    return then(t);
}

QMatrix4x4 Projection::Chain::matrix(QPointF offset) const {
    QMatrix4x4 to;
    to.translate(static_cast<float>(origin_.x() + offset.x()),
                 static_cast<float>(origin_.y() + offset.y()));
    QMatrix4x4 from;
    from.translate(static_cast<float>(-origin_.x()), static_cast<float>(-origin_.y()));
    // Read from the right: move the origin to zero, apply the steps, move back. With an origin of
    // (50, 50) and scale(2), (60, 50) becomes (10, 0), then (20, 0), then (70, 50). The offset is
    // added last, so the steps do not scale or turn it.
    return to * m_ * from;
}

// --- projection --------------------------------------------------------------------------------

void Projection::setMatrix(const QMatrix4x4& m) {
    matrix_ = m;
    transform_ = planeTransform(m);
    bool ok = false;
    // A plane seen exactly edge-on has no inverse; dropping the old one makes unmap() return
    // nothing instead of a point from an earlier matrix.
    const QTransform inv = transform_.inverted(&ok);
    if (ok)
        inverse_ = inv;
    else
        inverse_.reset();
}

std::optional<QPointF> Projection::unmap(QPointF screen) const {
    if (!inverse_) return std::nullopt;
    const QTransform& i = *inverse_;
    // Done by hand: the homogeneous weight tells whether the point lies behind the horizon,
    // where QTransform::map would silently return a mirrored point.
    const double x = i.m11() * screen.x() + i.m21() * screen.y() + i.m31();
    const double y = i.m12() * screen.x() + i.m22() * screen.y() + i.m32();
    const double w = i.m13() * screen.x() + i.m23() * screen.y() + i.m33();
    // A weight near zero belongs to the horizon, where the division would run off to infinity.
    if (!std::isfinite(w) || std::abs(w) < 1e-12) return std::nullopt;
    const QPointF p(x / w, y / w);
    // A point of the plane is in front of the viewer when its own weight is positive.
    const double wPlane = transform_.m13() * p.x() + transform_.m23() * p.y() + transform_.m33();
    if (!(wPlane > 0)) return std::nullopt;
    return p;
}

// Maps one unit along x and along y and takes the square root of the area they span. A plain scale
// of 2 gives sqrt(4) = 2, and so does a stretch of 4 by 1. Under perspective the result varies
// from point to point.
double Projection::localScale(QPointF p) const {
    constexpr double d = 1.0;
    const QPointF o = map(p);
    const QPointF ex = map(p + QPointF(d, 0)) - o;
    const QPointF ey = map(p + QPointF(0, d)) - o;
    const double area = std::abs(ex.x() * ey.y() - ex.y() * ey.x());
    return std::sqrt(area) / d;
}

}  // namespace kavra::paint
