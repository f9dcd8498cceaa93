#include "ui/paint/turning_disc.h"

#include "ui/paint/pixel_blend.h"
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

const QImage& TurningDisc::face(int sizePx, SizedFace& slot) {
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

void TurningDisc::paintTurned(QPainter& p, const QRectF& box, const QImage& face, double angle,
                              bool smooth) {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.translate(box.center());
    p.rotate(angle * 180.0 / M_PI);  // clockwise on screen for a positive angle
    p.translate(-box.center());
    p.drawImage(box, face);
    p.restore();
}

// --- seen from above ---------------------------------------------------------------------------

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

bool TurningDisc::turnInto(QImage& target, const Turn& turn, const QRegion& clip) {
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

bool TurningDisc::turnOnDevice(QPainter& p, Turn turn, const QRegion& exposed) {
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

// --- seen through a projection ----------------------------------------------------------------

namespace {
// Bilinear sample of a premultiplied image at a point (pixel centres at +0.5).
QRgb sampleBilinear(const QImage& img, double x, double y) {
    x -= 0.5;
    y -= 0.5;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const auto at = [&img](int px, int py) -> QRgb {
        if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) return 0;
        return reinterpret_cast<const QRgb*>(img.constScanLine(py))[px];
    };
    const QRgb a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    const auto mix = [&](int shift) {
        const double top = ((a >> shift) & 0xFF) * (1 - fx) + ((b >> shift) & 0xFF) * fx;
        const double bottom = ((c >> shift) & 0xFF) * (1 - fx) + ((d >> shift) & 0xFF) * fx;
        return static_cast<QRgb>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    };
    return mix(24) | mix(16) | mix(8) | mix(0);
}
}  // namespace

void TurningDisc::setView(const View& view) {
    const double dpr = view.dpr;
    const double R = view.radius * dpr;
    const int rows = std::max(1, static_cast<int>(std::ceil(R)));
    const double faceR = view.faceDiameter / 2 * dpr;

    // The flat disc at rest: its fill and the face.
    QImage flat(2 * rows, 2 * rows, QImage::Format_ARGB32_Premultiplied);
    flat.fill(Qt::transparent);
    {
        QPainter q(&flat);
        q.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        q.setPen(Qt::NoPen);
        q.setBrush(view.fill);
        q.drawEllipse(QPointF(rows, rows), R, R);
        // Placed as a face painted at rest is, to the same pixels.
        const QRectF square(rows - faceR, rows - faceR, 2 * faceR, 2 * faceR);
        const double side = std::min(square.width(), square.height());
        const QRectF box(square.center().x() - side / 2, square.center().y() - side / 2, side,
                         side);
        if (hasFace() && !box.isEmpty()) {
            // Only the rings are read from now on: the face's picture is not kept (megabytes
            // held for nothing, which also cost every turn step a few percent).
            SizedFace once;
            paintTurned(q, box, face(std::max(1, static_cast<int>(std::lround(side))), once), 0,
                        true);
        }
    }
    // ... resampled into rings: row = radius, column = angle.
    rings_ = QImage(kAngles, rows, QImage::Format_ARGB32_Premultiplied);
    for (int r = 0; r < rows; ++r) {
        auto* line = reinterpret_cast<QRgb*>(rings_.scanLine(r));
        for (int k = 0; k < kAngles; ++k) {
            const double a = 2 * M_PI * k / kAngles;
            line[k] = sampleBilinear(flat, rows + (r + 0.5) * std::cos(a),
                                     rows + (r + 0.5) * std::sin(a));
        }
    }

    // Which ring and angle each pixel of the view shows.
    const QSize px = view.sizePx;
    lookup_.assign(static_cast<size_t>(std::max(0, px.width())) * std::max(0, px.height()), -1);
    rim_.clear();
    for (int y = 0; y < px.height(); ++y) {
        for (int x = 0; x < px.width(); ++x) {
            const QPointF q = view.toDisc(QPointF(x + 0.5, y + 0.5));
            const double rho = std::hypot(q.x(), q.y()) * dpr;
            if (rho > R + 2) continue;
            const qint32 index = y * px.width() + x;
            // Near the rim, the share of the pixel that lies on the disc smooths its edge.
            if (rho > R - 2) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const QPointF s =
                            view.toDisc(QPointF(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4));
                        inside += std::hypot(s.x(), s.y()) * dpr < R ? 1 : 0;
                    }
                if (inside == 0) continue;
                if (inside < 16) rim_.emplace_back(index, static_cast<quint8>(inside * 255 / 16));
            }
            const int row = std::min(rows - 1, static_cast<int>(rho));
            const int column =
                static_cast<int>(std::lround(std::atan2(q.y(), q.x()) / (2 * M_PI) * kAngles)) &
                (kAngles - 1);
            lookup_[static_cast<size_t>(index)] = row * kAngles + column;
        }
    }
    discPixels_.clear();
    for (size_t i = 0; i < lookup_.size(); ++i)
        if (lookup_[i] >= 0) discPixels_.push_back({static_cast<qint32>(i), lookup_[i]});
    std::sort(discPixels_.begin(), discPixels_.end(),
              [](const DiscPixel& a, const DiscPixel& b) { return a.at < b.at; });
    seen_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
    seen_.setDevicePixelRatio(dpr);
    seenShift_ = -1;
}

const QImage& TurningDisc::seenTurned(double angle, const QImage* under, QPoint underAt,
                                      int underKey) {
    if (!hasView()) return seen_;
    // An underlay that does not hold the whole view cannot be laid under it.
    if (under != nullptr && (under->format() != QImage::Format_RGB32 ||
                             !under->rect().contains(QRect(underAt, seen_.size()))))
        under = nullptr;
    // The turn moves every ring by the same number of columns: a pixel showing angle a of the
    // still disc shows angle a - turn of the turned one.
    const int shift = static_cast<int>(std::lround(angle / (2 * M_PI) * kAngles)) & (kAngles - 1);
    // Over the underlay the disc is laid on its pixels, and the picture is opaque; without it
    // the disc is a translucent picture to blend over what lies under it.
    const int key = under != nullptr ? underKey : 0;
    const QImage::Format format =
        under != nullptr ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    // The picture's format tells a picture laid over an underlay from one without, whatever
    // key the caller gave.
    if (shift == seenShift_ && key == seenOver_ && seen_.format() == format) return seen_;
    // A new view, or a new underlay, writes every pixel; a turn only the disc's.
    bool whole = seenShift_ < 0 || key != seenOver_;
    if (seen_.format() != format) {
        const double dpr = seen_.devicePixelRatio();
        seen_ = QImage(seen_.size(), format);
        seen_.setDevicePixelRatio(dpr);
        whole = true;
    }
    const QRgb* rings = reinterpret_cast<const QRgb*>(rings_.constBits());
    // The picture is one block: its lines lie back to back (32-bit pixels are never padded).
    QRgb* out = reinterpret_cast<QRgb*>(seen_.bits());
    const qint32* in = lookup_.data();
    const int w = seen_.width(), h = seen_.height();
    constexpr qint32 kColumns = kAngles - 1;
    const auto scaled = [](QRgb c, uint k) {
        return (((c >> 24) * k / 255) << 24) | ((((c >> 16) & 0xFF) * k / 255) << 16) |
               ((((c >> 8) & 0xFF) * k / 255) << 8) | ((c & 0xFF) * k / 255);
    };
    const auto belowAt = [&](qint32 index) {
        return reinterpret_cast<const QRgb*>(
            under->constScanLine(underAt.y() + index / w))[underAt.x() + index % w];
    };
    // Off the disc: the underlay's pixel, or nothing.
    if (whole) {
        for (int y = 0; y < h; ++y) {
            const QRgb* below =
                under != nullptr
                    ? reinterpret_cast<const QRgb*>(under->constScanLine(underAt.y() + y)) +
                          underAt.x()
                    : nullptr;
            const qsizetype row = qsizetype(y) * w;
            for (int x = 0; x < w; ++x)
                if (in[row + x] < 0) out[row + x] = below != nullptr ? below[x] : 0;
        }
    }
    // On it, ring by ring; the disc's few translucent pixels go over the underlay. The loop
    // runs for every pixel of the disc on every step, so the opaque pixel's store is its
    // straight path and a loop without an underlay tests nothing.
    const auto ringPixel = [&](qint32 at) {
        return rings[(at & ~kColumns) | ((at - shift) & kColumns)];
    };
    if (under == nullptr) {
        for (const DiscPixel& d : discPixels_) out[d.index] = ringPixel(d.at);
    } else {
        for (const DiscPixel& d : discPixels_) {
            const QRgb c = ringPixel(d.at);
            if (c >= 0xFF000000u) [[likely]]
                out[d.index] = c;
            else
                out[d.index] = over(c, belowAt(d.index));
        }
    }
    // The rim pixels, which the disc covers only in part (blended over the underlay above
    // where they were translucent, so taken from the rings again).
    for (const auto& [index, coverage] : rim_) {
        const qint32 at = in[index];
        const QRgb c = scaled(rings[(at & ~kColumns) | ((at - shift) & kColumns)], coverage);
        // The part of the rim pixel the disc leaves shows the underlay.
        out[index] = under == nullptr ? c : paint::over(c, belowAt(index));
    }
    seenShift_ = shift;
    seenOver_ = key;
    ++seenFrames_;
    return seen_;
}

}  // namespace kavra::paint
