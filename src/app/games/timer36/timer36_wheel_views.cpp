#include "app/games/timer36/timer36_wheel_views.h"

#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_log.h"
#include "app/games/timer36/timer36_projection.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"
#include "ui/paint/layer_cache.h"
#include "ui/paint/pixel_blend.h"
#include "ui/paint/projection.h"
#include "ui/screen_metrics.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace kavra {

namespace {
const char* kWheelPicture = "assets/timer_36/wheel.png";
const char* kFrontPicture = "assets/timer_36/thudi.png";
}  // namespace

const Timer36WheelLook& Timer36WheelLook::of(const Timer36Variant& variant) {
    static const Timer36WheelLook divi;
    static const Timer36WheelLook zevar = [] {
        Timer36WheelLook l;
        l.plainTurnMs = 1500;
        l.ballDiameter = 10;
        l.ballWheelW = 0.29;
        l.stageW = 0.29;
        l.stageRed = true;
        l.extraBallWheelMatrix = false;
        l.frontPictureW = 0.065;
        l.frontPictureAboveW = 0.035;
        l.hidesWinningNumber = false;
        return l;
    }();
    return variant.owner == TimerOwner::Zevar36 ? zevar : divi;
}

// --- shared ------------------------------------------------------------------------------------

Timer36WheelBase::Timer36WheelBase(Timer36Controller& controller, Timers& timers, anim::Clock clock,
                                   QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      timers_(timers),
      clock_(std::move(clock)),
      painter_(loadAssetPixmap(QString::fromLatin1(kWheelPicture))) {}

Timer36WheelBase::~Timer36WheelBase() {
    timers_.cancel(frameTimer_);
}

qint64 Timer36WheelBase::elapsedMs() const {
    if (!started_) return 0;
    const double scale = anim::scale();
    // Without animations a spin is over as soon as it starts.
    if (scale <= 0) return std::numeric_limits<qint32>::max();
    return static_cast<qint64>((clock_() - *started_) / scale);
}

void Timer36WheelBase::start() {
    started_ = clock_();
    stopAt_.reset();
    target_ = 0;
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
    if (anim::scale() > 0) frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { onFrame(); });
    update();
    emit frame();
}

void Timer36WheelBase::stop(int position) {
    if (!timer36::isWheelIndex(position)) {
        qCWarning(lcTimer36) << "wheel stop ignored: position" << position << "is not a pocket";
        return;
    }
    target_ = position;
    // Only the first stop of a spin counts, at the moment it arrived.
    // Without animations the spin is over at once, so the stop counts from its start.
    if (started_ && !stopAt_) stopAt_ = anim::scale() > 0 ? std::max<qint64>(0, elapsedMs()) : 0;
    // A late stop moves a ball already at rest once more: its frames run again.
    if (started_ && frameTimer_ == 0 && anim::scale() > 0 && !settled())
        frameTimer_ = timers_.every(anim::kFrameMs, this, [this] { onFrame(); });
    update();
    emit frame();
}

bool Timer36WheelBase::moving() const {
    return started_ && !settled();
}

void Timer36WheelBase::onFrame() {
    update();
    emit frame();
    if (settled()) {
        timers_.cancel(frameTimer_);
        frameTimer_ = 0;
    }
}

void Timer36WheelBase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    render(p);
}

// --- plain wheel -------------------------------------------------------------------------------

WheelSpin::WheelSpin(Timer36Controller& controller, Timers& timers, double size, anim::Clock clock,
                     QWidget* parent)
    : Timer36WheelBase(controller, timers, std::move(clock), parent) {
    curve_.turnMs = Timer36WheelLook::of(controller.variant()).plainTurnMs;
    curve_.pockets = timer36::kPocketCount;
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    std::function<void()> onStart;
    if (controller.variant().registersWheelStart)
        onStart = [this] {
            restAngle_ = 0;
            start();
        };
    controller.followWheelDrive(this, std::move(onStart), [this](int position) { stop(position); });
}

anim::PlainSpin::State WheelSpin::state() const {
    if (!started_) {
        anim::PlainSpin::State idle;
        idle.restAngle = restAngle_;
        return idle;
    }
    return curve_.at(elapsedMs(), stopAt_, target_);
}

bool WheelSpin::settled() const {
    return !started_ || state().atRest;
}

void WheelSpin::render(QPainter& p) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.paintFace(p, QRectF(rect()), angle());
}

// --- ball wheel --------------------------------------------------------------------------------

WheelSpins::WheelSpins(Timer36Controller& controller, Timers& timers, double size,
                       anim::Clock clock, QWidget* parent)
    : Timer36WheelBase(controller, timers, std::move(clock), parent),
      ballDiameter_(Timer36WheelLook::of(controller.variant()).ballDiameter) {
    curve_.pockets = timer36::kPocketCount;
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
    std::function<void()> onStart;
    if (controller.variant().registersWheelStart) onStart = [this] { start(); };
    controller.followWheelDrive(this, std::move(onStart), [this](int position) { stop(position); });
}

double WheelSpins::angle() const {
    if (!started_) return 0;
    return curve_.angle(elapsedMs(), stopAt_, target_);
}

bool WheelSpins::settled() const {
    return !started_ || elapsedMs() >= curve_.restsAtMs(stopAt_);
}

paint::WheelPainter::Ball WheelSpins::ball() const {
    const double s = width();
    return {QPointF(s / 2.06, s / 7), ballDiameter_, Qt::white};
}

void WheelSpins::renderInto(QPainter& p, const QRectF& square) {
    painter_.paintFace(p, square, 0);
    paint::WheelPainter::Ball b = ball();
    const double k = square.width() / std::max(1, width());
    b.restPoint *= k;
    b.diameter *= k;
    painter_.paintBall(p, square, b, angle());
}

void WheelSpins::render(QPainter& p) {
    renderInto(p, QRectF(rect()));
}

// --- stage -------------------------------------------------------------------------------------

namespace {
// How far the rim of the turning disc moves between two repaints, in pixels: the turn is slow
// (a full turn about every 17.6 s), so a repaint for every frame of the display would mostly
// repaint the same picture.
constexpr double kTurnStepPx = 4.0;
// The perspective counts in pixels; it is this on a 1920 pixel wide window and scales with the
// window, so that the tilted stage has the same shape, and its front picture the same place
// under the disc, at every size (as the board's projection does).
constexpr double kPerspective = 0.0005, kTiltX = -1.15, kTiltY = 0.015;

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

Timer36WheelStage::Timer36WheelStage(Timer36Controller& controller, Timers& timers,
                                     QSizeF stageSize, double wheelSize, anim::Clock clock,
                                     QWidget* parent)
    : QWidget(parent),
      timers_(timers),
      stageSize_(stageSize),
      wheelSize_(wheelSize),
      look_(Timer36WheelLook::of(controller.variant())),
      perspective_(stageSize.width() > 0
                       ? kPerspective * kTimer36BoardReferenceW * look_.stageW / stageSize.width()
                       : kPerspective),
      clock_(clock),
      born_(clock()),
      wheel_(new WheelSpins(controller, timers, wheelSize, clock, this)),
      front_(loadAssetPixmap(QString::fromLatin1(kFrontPicture))) {
    wheel_->hide();
    // The widget holds the stage's box and wherever the tilted disc reaches beyond it.
    const QRectF box(QPointF(0, 0), stageSize_);
    QPolygonF rim;
    for (int i = 0; i < 360; ++i) {
        const double a = i * 2 * M_PI / 360;
        rim << box.center() + QPointF(std::cos(a), std::sin(a)) * discRadius();
    }
    paint::Projection::Chain chain(box.center());
    chain.tilt(perspective_, kTiltX, kTiltY);
    const QRectF disc = paint::planeTransform(chain.matrix()).map(rim).boundingRect();
    const QRectF all = box.united(disc);
    origin_ = -all.topLeft();
    setFixedSize(all.size().toSize() + QSize(1, 1));
    discRect_ = disc.translated(origin_).toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
    const double speed = turn_.radiansPerPeriod / static_cast<double>(turn_.periodMs);  // per ms
    // A whole number of frames, so that the check runs only when a step is due.
    const double stepFrames = kTurnStepPx / discRadius() / speed / anim::kFrameMs;
    stepMs_ = anim::kFrameMs * std::max(1, static_cast<int>(std::lround(stepFrames)));
    connect(wheel_, &WheelSpins::frame, this, [this] { update(discRect_); });
}

void Timer36WheelStage::setUnderlay(Underlay underlay) {
    underlay_ = std::move(underlay);
    // With the table painted from the cache the stage covers its whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent, static_cast<bool>(underlay_));
    invalidateUnderlay();
}

void Timer36WheelStage::showEvent(QShowEvent*) {
    // The stage turns for the whole visit; as a widget of its own it repaints only its
    // rectangle.
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
    // The check runs on the frames' beat, every step's number of frames, so that a turn step
    // and a frame of the spinning wheel (or any other animation) repaint together; the disc is
    // repainted only once it has turned by a step.
    if (anim::scale() > 0) frameTimer_ = timers_.every(stepMs_, this, [this] { onTurnStep(); });
}

void Timer36WheelStage::hideEvent(QHideEvent*) {
    timers_.cancel(frameTimer_);
    frameTimer_ = 0;
}

void Timer36WheelStage::onTurnStep() {
    if (anim::scale() <= 0) return;
    const qint64 step = turnedMs() / stepMs_;
    if (step == shownStep_) return;
    shownStep_ = step;
    update(discRect_);
}

qint64 Timer36WheelStage::turnedMs() const {
    if (anim::scale() <= 0) return 0;
    return static_cast<qint64>((clock_() - born_) / anim::scale());
}

double Timer36WheelStage::stageAngle() const {
    if (anim::scale() <= 0) return 0;
    return turn_.angle(turnedMs());
}

double Timer36WheelStage::discRadius() const {
    // A stage filled with a colour of its own (red) shows round the wheel: its disc spans the
    // stage's height. Otherwise the disc is the box's inscribed circle, a thin rim round the
    // wheel.
    const double a = stageSize_.width(), b = stageSize_.height();
    return (look_.stageRed ? std::max(a, b) : std::min(a, b)) / 2;
}

QTransform Timer36WheelStage::tiltTransform(double angle) const {
    paint::Projection::Chain chain(QRectF(origin_, stageSize_).center());
    chain.rotateZ(angle).tilt(perspective_, kTiltX, kTiltY);
    return paint::planeTransform(chain.matrix());
}

void Timer36WheelStage::buildDisc(double dpr) {
    const double R = discRadius() * dpr;
    const int rows = std::max(1, static_cast<int>(std::ceil(R)));
    const double wheelR = wheelSize_ / 2 * dpr;

    // The flat disc at rest: its fill and the wheel face.
    QImage flat(2 * rows, 2 * rows, QImage::Format_ARGB32_Premultiplied);
    flat.fill(Qt::transparent);
    {
        QPainter q(&flat);
        q.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        q.setPen(Qt::NoPen);
        q.setBrush(look_.stageRed ? QColor(Qt::red) : QColor(0x1B, 0x1B, 0x2F));
        q.drawEllipse(QPointF(rows, rows), R, R);
        paint::WheelPainter face(loadAssetPixmap(QString::fromLatin1(kWheelPicture)));
        face.paintFace(q, QRectF(rows - wheelR, rows - wheelR, 2 * wheelR, 2 * wheelR), 0);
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

    // Which ring and angle each device pixel of the tilted disc shows.
    const QSize px = (QSizeF(discRect_.size()) * dpr).toSize();
    lookup_.assign(static_cast<size_t>(px.width()) * px.height(), -1);
    rim_.clear();
    const QTransform inverse = tiltTransform(0).inverted();
    const QPointF centre = QRectF(origin_, stageSize_).center();
    const auto toDisc = [&](double x, double y) {
        return inverse.map(QPointF(discRect_.left() + x / dpr, discRect_.top() + y / dpr)) - centre;
    };
    for (int y = 0; y < px.height(); ++y) {
        for (int x = 0; x < px.width(); ++x) {
            const QPointF q = toDisc(x + 0.5, y + 0.5);
            const double rho = std::hypot(q.x(), q.y()) * dpr;
            if (rho > R + 2) continue;
            const qint32 index = y * px.width() + x;
            // Near the rim, the share of the pixel that lies on the disc smooths its edge.
            if (rho > R - 2) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const QPointF s = toDisc(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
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
    disc_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
    disc_.setDevicePixelRatio(dpr);
    discShift_ = -1;
    ringsDpr_ = dpr;
}

void Timer36WheelStage::paintDisc(QPainter& p, double angle) {
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (rings_.isNull() || ringsDpr_ != dpr) buildDisc(dpr);
    // The turn moves every ring by the same number of columns: a pixel showing angle a of the
    // still disc shows angle a - turn of the turned one.
    const int shift = static_cast<int>(std::lround(angle / (2 * M_PI) * kAngles)) & (kAngles - 1);
    // Over the cached underlay the disc is laid on its pixels, and the frame is an opaque
    // copy; without it the disc is a translucent picture blended over what the painter holds.
    QPoint underAt;
    const QImage* under = underDisc(dpr, &underAt);
    const int over = under != nullptr ? underlayBuilds_ : 0;
    if (shift != discShift_ || over != discOver_) {
        const QImage::Format format =
            under != nullptr ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        // A new picture, or a new underlay, writes every pixel; a turn step only the disc's.
        bool whole = discShift_ < 0 || over != discOver_;
        if (disc_.format() != format) {
            disc_ = QImage(disc_.size(), format);
            disc_.setDevicePixelRatio(dpr);
            whole = true;
        }
        const QRgb* rings = reinterpret_cast<const QRgb*>(rings_.constBits());
        // The disc image is one block: its lines lie back to back (32-bit pixels are never
        // padded).
        QRgb* out = reinterpret_cast<QRgb*>(disc_.bits());
        const qint32* in = lookup_.data();
        const int w = disc_.width(), h = disc_.height();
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
        // On it, ring by ring; the disc's few translucent pixels go over the underlay.
        for (const DiscPixel& d : discPixels_) {
            const QRgb c = rings[(d.at & ~kColumns) | ((d.at - shift) & kColumns)];
            out[d.index] =
                under != nullptr && c < 0xFF000000u ? paint::over(c, belowAt(d.index)) : c;
        }
        // The rim pixels, which the disc covers only in part (blended over the underlay above
        // where they were translucent, so taken from the rings again).
        for (const auto& [index, coverage] : rim_) {
            const qint32 at = in[index];
            const QRgb c = scaled(rings[(at & ~kColumns) | ((at - shift) & kColumns)], coverage);
            if (under == nullptr) {
                out[index] = c;
                continue;
            }
            // The part of the rim pixel the disc leaves shows the underlay.
            out[index] = paint::over(c, belowAt(index));
        }
        discShift_ = shift;
        discOver_ = over;
        ++turnFrames_;
    }
    p.drawImage(QPointF(discRect_.topLeft()), disc_);
}

const QImage* Timer36WheelStage::underDisc(double dpr, QPoint* at) const {
    if (!underlay_ || !underlayValid_ || underlayImage_.devicePixelRatio() != dpr ||
        underlayImage_.format() != QImage::Format_RGB32)
        return nullptr;
    // Where the painter puts the disc's picture: its box's corner, rounded to a device pixel.
    *at = QPoint(static_cast<int>(std::lround(discRect_.left() * dpr)),
                 static_cast<int>(std::lround(discRect_.top() * dpr)));
    if (!underlayImage_.rect().contains(QRect(*at, disc_.size()))) return nullptr;
    return &underlayImage_;
}

void Timer36WheelStage::paintDiscDirect(QPainter& p, double angle) {
    const QRectF box(origin_, stageSize_);
    const QPointF c = box.center();
    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setTransform(tiltTransform(angle), true);
    p.setPen(Qt::NoPen);
    p.setBrush(look_.stageRed ? QColor(Qt::red) : QColor(0x1B, 0x1B, 0x2F));
    p.drawEllipse(c, discRadius(), discRadius());
    paint::WheelPainter face(loadAssetPixmap(QString::fromLatin1(kWheelPicture)));
    face.paintFace(
        p, QRectF(c.x() - wheelSize_ / 2, c.y() - wheelSize_ / 2, wheelSize_, wheelSize_), 0);
    p.restore();
}

QRectF Timer36WheelStage::frontRect() const {
    if (front_.isNull()) return {};
    const QRectF box(origin_, stageSize_);
    const double W = screenMetrics().width > 0 ? screenMetrics().width : box.width() / look_.stageW;
    const double h = W * look_.frontPictureW;
    const double w = h * front_.width() / std::max(1, front_.height());
    return QRectF(box.center().x() - w / 2, box.bottom() - W * look_.frontPictureAboveW - h, w, h);
}

void Timer36WheelStage::render(QPainter& p) {
    const QRectF box(origin_, stageSize_);
    const QPointF c = box.center();
    const double angle = stageAngle();

    if (remapped_)
        paintDisc(p, angle);
    else
        paintDiscDirect(p, angle);

    // The ball runs on the wheel, which turns with the stage. (The ball wheel's own matrix has
    // entries only in its z column, so on the flat wheel it changes nothing.)
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(tiltTransform(angle), true);
    const QRectF square(c.x() - wheelSize_ / 2, c.y() - wheelSize_ / 2, wheelSize_, wheelSize_);
    paint::WheelPainter::Ball b = wheel_->ball();
    const double k = square.width() / std::max(1, wheel_->width());
    b.restPoint *= k;
    b.diameter *= k;
    paint::WheelPainter().paintBall(p, square, b, wheel_->angle());
    p.restore();

    // The front picture stands upright before the stage.
    if (!front_.isNull()) {
        const QRectF at = frontRect();
        const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const QSize px = (at.size() * dpr).toSize();
        if (frontScaled_.size() != px || frontScaled_.devicePixelRatio() != dpr) {
            frontScaled_ = front_.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            frontScaled_.setDevicePixelRatio(dpr);
        }
        p.drawPixmap(at.topLeft(), frontScaled_);
    }
}

void Timer36WheelStage::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (underlay_) {
        const double dpr = devicePixelRatioF();
        if (!underlayValid_ || underlayImage_.size() != (QSizeF(size()) * dpr).toSize()) {
            underlayImage_ = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_RGB32);
            underlayImage_.setDevicePixelRatio(dpr);
            underlayImage_.fill(Qt::black);
            {
                QPainter q(&underlayImage_);
                underlay_(q, rect());
            }
            underlayValid_ = true;
            ++underlayBuilds_;
        }
        QPoint at;
        // The disc's picture carries the underlay in its box.
        const bool discCarriesIt = remapped_ && underDisc(dpr, &at) != nullptr;
        paint::drawExposed(p, underlayImage_,
                           discCarriesIt ? e->region() - discRect_ : e->region());
    }
    render(p);
}

}  // namespace kavra
