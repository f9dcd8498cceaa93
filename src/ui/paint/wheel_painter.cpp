#include "ui/paint/wheel_painter.h"

#include "ui/paint/turn_span.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace kavra::paint {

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

// The width of the strips a steeply turned face is turned in: a strip's reads of the face from
// one row stay in the cache for the next.
constexpr int kStripPx = 512;
// The share of the face's diameter that coarse sampling leaves to full sampling at the rim.
constexpr double kSharpRimShare = 0.04;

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
    const double sx = turn.stretchX, sy = turn.stretchY;
    const double cx = turn.centre.x(), cy = turn.centre.y();
    const double c = std::cos(turn.angle), s = std::sin(turn.angle);
    // How target pixels map to a face's pixels, in 16.16 fixed point: the full-size face a
    // pixel at a time, or the half-size face a 2x2 block at a time. A target point (u, v) from
    // the centre, unstretched, shows the face point turned back by the angle:
    // (c u + s v, -s u + c v) from the face's centre. Along a row only u grows.
    struct Grid {
        const quint32* src = nullptr;
        qsizetype stride = 0;
        double k = 1, middle = 0;
        qint32 stepX = 0, stepY = 0;
    };
    constexpr double kOne = 65536.0;
    const auto gridOf = [&](const QImage& f, int side, int step) {
        Grid g;
        g.src = reinterpret_cast<const quint32*>(f.constBits());
        g.stride = f.bytesPerLine() / 4;
        g.k = static_cast<double>(side) / px;
        g.middle = side / 2.0;
        g.stepX = static_cast<qint32>(std::lround(c * step * g.k / sx * kOne));
        g.stepY = static_cast<qint32>(std::lround(-s * step * g.k / sx * kOne));
        return g;
    };
    const Grid full = gridOf(face(px), px, 1);
    const Grid blocks = coarse ? gridOf(face(px / 2, coarse_), px / 2, 2) : Grid{};
    const auto fixedAt = [&](const Grid& g, double x, double y) {
        const double u = (x - cx) / sx, v = (y - cy) / sy;
        return std::pair{
            static_cast<qint32>(std::lround(((c * u + s * v) * g.k + g.middle) * kOne)),
            static_cast<qint32>(std::lround(((-s * u + c * v) * g.k + g.middle) * kOne))};
    };
    // Pixel centres within this radius of the face's centre sample inside the face, with room
    // for the fixed-point steps' rounding along a row.
    const double reach = px / 2.0 - 1.0;
    // Coarse sampling keeps its blocks inside this radius. The ring outside it (the face's
    // edge, and the rings drawn just inside the edge) is sampled in full, a pixel at a time, as
    // a slow turn samples it: the rim's circles do not step in blocks however fast the wheel
    // turns.
    const double inner = reach - std::max(2.0, px * kSharpRimShare);
    // Not bits(): that would copy an image shared with another owner, and the pixels written
    // must be the ones the caller's painter draws on.
    auto* bits = const_cast<uchar*>(target.constBits());
    const qsizetype stride = target.bytesPerLine();
    // The pixels of row y whose centres x + 0.5 lie within `radius` of the centre, within
    // [left, right).
    const auto spanOf = [&](int y, int left, int right, double radius) -> std::pair<int, int> {
        const double v = (y + 0.5 - cy) / sy;
        if (std::abs(v) >= radius) return {0, 0};
        const double span = std::sqrt(radius * radius - v * v) * sx;
        return {std::max(left, static_cast<int>(std::ceil(cx - span - 0.5))),
                std::min(right, static_cast<int>(std::floor(cx + span - 0.5)) + 1)};
    };
    const auto row = [&](int y) { return reinterpret_cast<quint32*>(bits + y * stride); };
    const int ox = turn.underOrigin.x(), oy = turn.underOrigin.y();
    const QRect underRect = under ? QRect(turn.underOrigin, under->size()) : QRect();
    // The underlay's row for target row y, indexed by the target's x less ox.
    const auto underRow = [&](int y) -> const quint32* {
        if (under == nullptr) return nullptr;
        return reinterpret_cast<const quint32*>(under->constBits() +
                                                (y - oy) * under->bytesPerLine());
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
    // The runs of a band sampled a pixel at a time from the full-size face, turned once the
    // band's rows are laid out.
    std::vector<TurnSpan> runs;
    const auto pixelRun = [&](quint32* out, const quint32* below, int y, int x0, int x1) {
        if (x1 <= x0) return;
        const auto [fx, fy] = fixedAt(full, x0 + 0.5, y + 0.5);
        runs.push_back(
            {out, below, ox, x0, x1, fx, fy, full.stepX, full.stepY, full.src, full.stride});
    };
    // A face turned closer to a quarter turn than to none is read along a steep slant: a row
    // of the target crosses a new row of the face every pixel or so, and row after whole row
    // would read a new cache line for almost every pixel. Turned a strip of columns at a time
    // down the band, each row of a strip reads mostly what the row above it read.
    const bool steep = std::abs(full.stepY) > std::abs(full.stepX);
    for (const QRect& band : clip) {
        // With an underlay only its pixels are written, so none is read beyond it.
        const QRect r = under ? band & target.rect() & underRect : band & target.rect();
        const int left = r.left(), right = r.right() + 1;
        runs.clear();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto [x0, x1] = spanOf(y, left, right, reach);
            quint32* a = row(y);
            const quint32* ua = underRow(y);
            layAround(a, ua, left, right, x0, x1);
            // Coarse: one sample of the half-size face for each 2x2 block inside the inner
            // circle, at the block's centre, written to both of its rows.
            const bool pair = coarse && (y & 1) == 0 && y < r.bottom();
            if (!pair) {
                pixelRun(a, ua, y, x0, x1);
                continue;
            }
            const auto [p0, p1] = spanOf(y + 1, left, right, reach);
            quint32* b = row(y + 1);
            const quint32* ub = underRow(y + 1);
            layAround(b, ub, left, right, p0, p1);
            const auto [i0, i1] = spanOf(y, left, right, inner);
            const auto [j0, j1] = spanOf(y + 1, left, right, inner);
            // The whole blocks inside the inner circle on both rows.
            const int both0 = (std::max(i0, j0) + 1) & ~1, both1 = std::min(i1, j1) & ~1;
            if (both1 <= both0) {
                pixelRun(a, ua, y, x0, x1);
                pixelRun(b, ub, y + 1, p0, p1);
                ++y;
                continue;
            }
            // Each block's centre lies between four pixel centres inside the inner circle, so
            // within it: its sample is inside the half-size face.
            const auto [fx, fy] = fixedAt(blocks, both0 + 1.0, y + 1.0);
            turnBlocks({a, ua, ox, both0, both1, fx, fy, blocks.stepX, blocks.stepY, blocks.src,
                        blocks.stride},
                       b, ub);
            pixelRun(a, ua, y, x0, both0);
            pixelRun(a, ua, y, both1, x1);
            pixelRun(b, ub, y + 1, p0, both0);
            pixelRun(b, ub, y + 1, both1, p1);
            ++y;
        }
        if (!steep || coarse) {
            for (const TurnSpan& run : runs) turnSpan(run);
            continue;
        }
        for (int s0 = left; s0 < right; s0 += kStripPx) {
            const int s1 = std::min(right, s0 + kStripPx);
            for (const TurnSpan& whole : runs) {
                TurnSpan part = whole;
                part.x0 = std::max(whole.x0, s0);
                part.x1 = std::min(whole.x1, s1);
                if (part.x1 <= part.x0) continue;
                // The samples step evenly along the row, so the strip's first is exact.
                part.fx = whole.fx + (part.x0 - whole.x0) * full.stepX;
                part.fy = whole.fy + (part.x0 - whole.x0) * full.stepY;
                turnSpan(part);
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
