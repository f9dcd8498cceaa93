#include "ui/paint/wheel_painter.h"

#include "ui/paint/pixel_blend.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace kavra::paint {

void WheelPainter::setFace(QPixmap face) {
    source_ = std::move(face);
    sharp_ = {};
    coarse_ = {};
}

const QImage& WheelPainter::face(int sizePx, SizedFace& slot) {
    if (slot.px == sizePx && !slot.image.isNull()) return slot.image;
    slot.image = QImage(sizePx, sizePx, QImage::Format_ARGB32_Premultiplied);
    slot.image.fill(Qt::transparent);
    QPainter p(&slot.image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(0, 0, sizePx, sizePx), source_);
    p.end();
    slot.px = sizePx;
    ++builds_;
    return slot.image;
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

namespace {

// A face pixel at x of a row: opaque ones replace, translucent ones blend over what lies under
// the face (the underlay's pixel at ux, or else the row's own). Forced inline: it is the inner
// loop's body, and a call per pixel costs more than the pixel.
[[gnu::always_inline]] inline void put(quint32* out, const quint32* below, int ux, int x,
                                       quint32 px) {
    if (px >= 0xFF000000u) [[likely]]
        out[x] = px;
    else
        out[x] = over(px, below != nullptr ? below[ux] : out[x]);
}

// The underlay's pixels on [from, to) of a target row; `below` is the underlay's row, indexed
// by the target's x less ox.
void layRow(quint32* out, const quint32* below, int ox, int from, int to) {
    if (to > from) std::memcpy(out + from, below + (from - ox), sizeof(quint32) * (to - from));
}

// The underlay's pixels on the clip's pixels inside it.
void layUnder(QImage& target, const QImage& under, QPoint origin, const QRegion& clip) {
    // Not bits(), for the reason turnInto gives.
    auto* bits = const_cast<uchar*>(target.constBits());
    for (const QRect& band : clip) {
        const QRect r = band & target.rect() & QRect(origin, under.size());
        for (int y = r.top(); y <= r.bottom(); ++y)
            layRow(reinterpret_cast<quint32*>(bits + y * target.bytesPerLine()),
                   reinterpret_cast<const quint32*>(under.constScanLine(y - origin.y())),
                   origin.x(), r.left(), r.right() + 1);
    }
}

}  // namespace

bool WheelPainter::turnInto(QImage& target, const Turn& turn, const QRegion& clip) {
    if (target.format() != QImage::Format_RGB32 &&
        target.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QImage* under = turn.under;
    if (under != nullptr && under->format() != QImage::Format_RGB32 &&
        under->format() != QImage::Format_ARGB32_Premultiplied)
        under = nullptr;
    const int px = static_cast<int>(std::lround(turn.diameterPx));
    if (source_.isNull() || turn.stretchX <= 0 || turn.stretchY <= 0 || px < 8) {
        // No face to show: what lies under it still goes in, since the caller painted nothing.
        if (under != nullptr) layUnder(target, *under, turn.underOrigin, clip);
        return true;
    }
    const bool coarse = turn.sampling == Sampling::Coarse;
    // The face sampled: full size, or half the size for coarse sampling.
    const int fpx = coarse ? px / 2 : px;
    const QImage& f = coarse ? face(fpx, coarse_) : face(fpx);
    const double k = static_cast<double>(fpx) / px;
    const auto* src = reinterpret_cast<const quint32*>(f.constBits());
    const qsizetype srcStride = f.bytesPerLine() / 4;
    // Pixel centres within this radius of the face's centre sample inside the face, with room
    // for the fixed-point steps' rounding along a row.
    const double reach = px / 2.0 - 1.0;
    const double sx = turn.stretchX, sy = turn.stretchY;
    const double cx = turn.centre.x(), cy = turn.centre.y();
    const double c = std::cos(turn.angle), s = std::sin(turn.angle);
    // A target point (u, v) from the centre, unstretched, shows the face point turned back by
    // the angle: (c u + s v, -s u + c v) from the face's centre. Along a row only u grows.
    constexpr double kOne = 65536.0;
    const int step = coarse ? 2 : 1;
    const auto stepX = static_cast<qint32>(std::lround(c * step * k / sx * kOne));
    const auto stepY = static_cast<qint32>(std::lround(-s * step * k / sx * kOne));
    const double middle = fpx / 2.0;
    const auto fixedAt = [&](double x, double y) {
        const double u = (x - cx) / sx, v = (y - cy) / sy;
        return std::pair{static_cast<qint32>(std::lround(((c * u + s * v) * k + middle) * kOne)),
                         static_cast<qint32>(std::lround(((-s * u + c * v) * k + middle) * kOne))};
    };
    // A coarse sample, taken at its block's centre, may fall just beyond the reach at the rim.
    const auto clamped = [fpx](qint32 fixed) { return std::clamp(fixed >> 16, 0, fpx - 1); };
    // Not bits(): that would copy an image shared with another owner, and the pixels written
    // must be the ones the caller's painter draws on.
    auto* bits = const_cast<uchar*>(target.constBits());
    const qsizetype stride = target.bytesPerLine();
    // The pixels of row y whose centres x + 0.5 lie in the circle, within [left, right).
    const auto spanOf = [&](int y, int left, int right) -> std::pair<int, int> {
        const double v = (y + 0.5 - cy) / sy;
        if (std::abs(v) >= reach) return {0, 0};
        const double span = std::sqrt(reach * reach - v * v) * sx;
        return {std::max(left, static_cast<int>(std::ceil(cx - span - 0.5))),
                std::min(right, static_cast<int>(std::floor(cx + span - 0.5)) + 1)};
    };
    const auto row = [&](int y) { return reinterpret_cast<quint32*>(bits + y * stride); };
    const int ox = turn.underOrigin.x(), oy = turn.underOrigin.y();
    const QRect underRect = under ? QRect(turn.underOrigin, under->size()) : QRect();
    // The underlay's row for target row y, indexed by the target's x less ox.
    const auto underRow = [&](int y) {
        return reinterpret_cast<const quint32*>(under->constBits() +
                                                (y - oy) * under->bytesPerLine());
    };
    const auto putAt = [ox](quint32* out, const quint32* below, int x, quint32 px) {
        put(out, below, x - ox, x, px);
    };
    // The underlay's pixels on [left, right) of a row outside the face's span [x0, x1).
    const auto layAround = [&](quint32* out, const quint32* below, int left, int right, int x0,
                               int x1) {
        if (below == nullptr) return;
        const auto lay = [&](int from, int to) { layRow(out, below, ox, from, to); };
        if (x1 <= x0) return lay(left, right);
        lay(left, x0);
        lay(x1, right);
    };
    for (const QRect& band : clip) {
        // With an underlay only its pixels are written, so none is read beyond it.
        const QRect r = under ? band & target.rect() & underRect : band & target.rect();
        const int left = r.left(), right = r.right() + 1;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto [x0, x1] = spanOf(y, left, right);
            quint32* a = row(y);
            const quint32* ua = under ? underRow(y) : nullptr;
            layAround(a, ua, left, right, x0, x1);
            if (!coarse) {
                if (x1 <= x0) continue;
                auto [fx, fy] = fixedAt(x0 + 0.5, y + 0.5);
                for (int x = x0; x < x1; ++x) {
                    put(a, ua, x - ox, x, src[(fy >> 16) * srcStride + (fx >> 16)]);
                    fx += stepX;
                    fy += stepY;
                }
                continue;
            }
            // One sample for each 2x2 block, at the block's centre, written to both of the
            // block's rows where both are to be painted.
            const bool pair = (y & 1) == 0 && y < r.bottom();
            const auto [p0, p1] = pair ? spanOf(y + 1, left, right) : std::pair{x0, x1};
            // The whole blocks both rows hold, then what either row holds beyond them.
            const int both0 = (std::max(x0, p0) + 1) & ~1, both1 = std::min(x1, p1) & ~1;
            quint32* b = pair ? row(y + 1) : nullptr;
            const quint32* ub = pair && under ? underRow(y + 1) : nullptr;
            if (pair) layAround(b, ub, left, right, p0, p1);
            const auto sampleAt = [&](int x) {
                const auto [fx, fy] = fixedAt((x & ~1) + 1.0, (y & ~1) + 1.0);
                return src[clamped(fy) * srcStride + clamped(fx)];
            };
            if (both1 > both0) {
                auto [fx, fy] = fixedAt(both0 + 1.0, (y & ~1) + 1.0);
                // A whole block's centre lies in the circle, so its sample is in the face.
                for (int x = both0; x < both1; x += 2) {
                    const quint32 p = src[(fy >> 16) * srcStride + (fx >> 16)];
                    if (p >= 0xFF000000u) {
                        a[x] = a[x + 1] = p;
                        if (b != nullptr) b[x] = b[x + 1] = p;
                    } else {
                        putAt(a, ua, x, p);
                        putAt(a, ua, x + 1, p);
                        if (b != nullptr) {
                            putAt(b, ub, x, p);
                            putAt(b, ub, x + 1, p);
                        }
                    }
                    fx += stepX;
                    fy += stepY;
                }
            }
            // The pixels of [from, to) outside the whole blocks.
            const auto rest = [&](quint32* out, const quint32* below, int from, int to) {
                const bool any = both1 > both0;
                for (int x = from; x < std::min(to, any ? both0 : to); ++x)
                    putAt(out, below, x, sampleAt(x));
                for (int x = std::max(from, any ? both1 : to); x < to; ++x)
                    putAt(out, below, x, sampleAt(x));
            };
            rest(a, ua, x0, x1);
            if (pair) {
                rest(b, ub, p0, p1);
                ++y;
            }
        }
    }
    return true;
}

QRegion WheelPainter::ellipseCover(const QRectF& box, int bands) {
    QRegion cover;
    if (box.isEmpty() || bands < 1) return cover;
    const double a = box.width() / 2, b = box.height() / 2;
    const QPointF c = box.center();
    const int top = static_cast<int>(std::floor(box.top()));
    const int bottom = static_cast<int>(std::ceil(box.bottom()));
    for (int i = 0; i < bands; ++i) {
        const int y0 = top + (bottom - top) * i / bands;
        const int y1 = top + (bottom - top) * (i + 1) / bands;
        if (y1 <= y0) continue;
        // The band's row nearest the centre is its widest.
        const double nearest = std::clamp(c.y(), double(y0), double(y1));
        const double v = std::min(1.0, std::abs(nearest - c.y()) / b);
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
    t.rotateRadians(-angle);
    t.translate(-square.center().x(), -square.center().y());
    return t.map(square.topLeft() + ball.restPoint);
}

bool WheelPainter::turnOnDevice(QPainter& p, Turn turn, const QRegion& exposed) {
    QPaintEngine* engine = p.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || p.hasClipping())
        return false;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0) return false;
    QRegion clip = t.map(exposed);
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) clip &= system;
    turn.centre = t.map(turn.centre);
    turn.underOrigin = t.map(QPointF(turn.underOrigin)).toPoint();
    turn.diameterPx *= t.m11();
    return turnInto(*static_cast<QImage*>(device), turn, clip);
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
