#include "app/games/timer36/timer36_result_display.h"

#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_screen_look.h"
#include "app/games/timer36/timer36_wheel_look.h"
#include "app/games/timer36/timer36_wheel_views.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kavra {

namespace timer36 {

// With a full scale of 40, 10 seconds give 0.25, while 52 seconds are cut to 1 and a negative
// count to 0. A full scale of zero or less gives 0 before the division is reached.
double ringFraction(int seconds, const Timer36Look& look) {
    if (look.ringFullScale <= 0) return 0;
    return std::clamp(static_cast<double>(seconds) / look.ringFullScale, 0.0, 1.0);
}

// The two limits are tested from the top down. With 20 and 5, 21 is green, 20 down to 6 yellow,
// and 5 or less red, negative counts included.
QColor ringColour(int seconds, const Timer36Look& look) {
    QColor c = seconds > look.ringGreenAbove  ? QColor(Qt::green)
               : seconds > look.ringRedAtMost ? QColor(Qt::yellow)
                                              : QColor(Qt::red);
    c.setAlpha(look.ringAlpha);
    return c;
}

}  // namespace timer36

namespace {
using L = Timer36ScreenLook::ResultBox;
const QColor kStrip(0xEE, 0x8C, 0x69);
const QColor kWon(17, 171, 14);
const QString kMarker = QStringLiteral("\u25CD");

// Qt refuses a pixel size of zero or less, so a tiny screen still gets a font of one pixel.
QFont pixelFont(double px, int weight) {
    QFont f;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}
}  // namespace

// --- result box --------------------------------------------------------------------------------

Timer36ResultBox::Timer36ResultBox(Timer36Controller& controller,
                                   Timer36LastResultViewModel& results, Timers& timers,
                                   QSizeF screen, anim::Clock clock, QWidget* parent)
    : QWidget(parent), controller_(controller), results_(results), screen_(screen) {
    const double W = screen.width(), H = screen.height();
    const bool zevar = zevarForm();
    setFixedSize(QSizeF(W * (zevar ? 0.2 : 0.22), H * (zevar ? 0.29 : 0.22)).toSize());
    wheel_ = new WheelSpin(controller, timers, W * (zevar ? 0.51 : 0.38), std::move(clock), this);
    // The box draws the wheel itself, clipped to its strip. A frame of the turning wheel
    // changes the strip alone: the lines under it are not drawn again 60 times a second.
    wheel_->hide();
    connect(wheel_, &WheelSpin::frame, this, [this] { update(strip().toAlignedRect()); });
    // The controller notifies on every tick; the box repaints only when its stake changes.
    connect(&controller_, &Timer36Controller::changed, this, [this] {
        if (stakeText() == shownStake_) return;
        shownStake_ = stakeText();
        update();
    });
    connect(&results_, &Timer36LastResultViewModel::changed, this, qOverload<>(&QWidget::update));
}

bool Timer36ResultBox::zevarForm() const {
    return controller_.variant().owner == TimerOwner::Zevar36;
}

QRectF Timer36ResultBox::strip() const {
    const double W = screen_.width();
    if (!zevarForm()) return QRectF(0, 0, width(), W * L::diviStripHW);
    // Zevar 36: the strip fills what the two lines under it leave.
    const double lines =
        W * L::zevarWonTextW * L::zevarLineSpacing + W * L::zevarStakeTextW * L::zevarLineSpacing;
    return QRectF(0, 0, width(), std::max(0.0, height() - lines));
}

QRectF Timer36ResultBox::wheelRect() const {
    const double W = screen_.width();
    const double side = W * (zevarForm() ? 0.51 : 0.38);
    const double beyond = W * (zevarForm() ? 0.16 : 0.085);
    const QRectF s = strip();
    // The wheel hangs out past the strip's right edge and far below it, so the clip leaves just a
    // band of its top. At 1920 wide, Zevar 36 has 384 + 307.2 - 979.2 = -288 as the left edge,
    // which puts the axis at 201.6, near the strip's middle.
    return QRectF(s.right() + beyond - side, s.top(), side, side);
}

QString Timer36ResultBox::stakeText() const {
    const QString total = QString::number(controller_.totalBet());
    return zevarForm() ? total : QStringLiteral("Current Play : ") + total;
}

QString Timer36ResultBox::wonText() const {
    return (zevarForm() ? QStringLiteral("You Won ") : QStringLiteral("You Won  ")) +
           results_.winAmountText();
}

QRegion Timer36ResultBox::stripShape() const {
    // The strip's rounded top corners as the painter clips them: whole pixels whose centres lie
    // inside the corner's circle.
    const QRect s = strip().toAlignedRect();
    const int r = zevarForm() ? 0 : 12;
    QRegion shape(s.adjusted(0, std::min(r, s.height()), 0, 0));
    for (int y = 0; y < std::min(r, s.height()); ++y) {
        const double dy = r - (y + 0.5);
        const double half = std::sqrt(std::max(0.0, double(r) * r - dy * dy));
        const int inset = static_cast<int>(std::ceil(r - half - 0.5));
        if (s.width() > 2 * inset)
            shape += QRect(s.left() + inset, s.top() + y, s.width() - 2 * inset, 1);
    }
    return shape;
}

void Timer36ResultBox::render(QPainter& p) {
    render(p, QRegion(rect()));
}

void Timer36ResultBox::render(QPainter& p, const QRegion& exposed) {
    shownStake_ = stakeText();
    const double W = screen_.width();
    const bool zevar = zevarForm();
    const QRectF s = strip();
    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    const double r = zevar ? 0 : 12;
    shape.addRoundedRect(s.adjusted(0, 0, 0, r), r, r);
    shape = shape.intersected([&] {
        QPainterPath clip;
        clip.addRect(s);
        return clip;
    }());
    p.fillPath(shape, kStrip);
    // While the wheel turns, its face is written straight into the strip's pixels, sampled
    // nearest, as the other turning wheels are: a smoothed, rotated picture through a clip
    // path costs several times as much, mostly in the painter's helper threads, and its
    // smoothing cannot be seen on a face in motion. At rest it is drawn smoothly.
    const QRectF wheelAt = wheelRect();
    paint::WheelPainter::Turn turn;
    turn.centre = wheelAt.topLeft() + QPointF(wheel_->width(), wheel_->height()) / 2;
    turn.diameterPx = wheel_->width();
    turn.angle = wheel_->angle();
    if (!wheel_->moving() || !wheel_->turnOnDevice(p, turn, exposed & stripShape())) {
        p.save();
        p.setClipPath(shape);
        p.translate(wheelAt.topLeft());
        wheel_->render(p);
        p.restore();
    }
    // The marker, just below the strip, over the pocket the wheel brings up.
    const double markerSize = W * (zevar ? 0.035 : 0.015);
    p.setFont(pixelFont(markerSize, 900));
    p.setPen(Qt::white);
    const QFontMetricsF fm(p.font());
    const double below = zevar ? 8 : 5;
    // Centred on the wheel's upright axis, where the result's pocket comes to rest: at W x 0.092
    // from the strip's left, as first laid out, it stood half a pocket left of the result.
    const double markerX = wheelRect().center().x() - fm.horizontalAdvance(kMarker) / 2;
    p.drawText(QPointF(markerX, s.bottom() + below - fm.descent()), kMarker);

    double y = s.bottom() + below;
    // The lines under the strip are left out when nothing of them is to be painted (a frame
    // of the turning wheel).
    const int linesTop = static_cast<int>(std::ceil(s.bottom()));
    if (!exposed.intersects(QRect(0, linesTop, width(), height() - linesTop))) {
        p.restore();
        return;
    }
    if (!zevar) {
        p.setPen(QPen(Qt::yellow, 1));
        p.drawLine(QPointF(0, y + 2), QPointF(width(), y + 2));
        p.setFont(pixelFont(W * L::diviLinesTextW, 400));
        const double line = W * L::diviLinesTextW * L::diviLineSpacing;
        p.setPen(Qt::white);
        p.drawText(QRectF(0, y + 3, width(), line), Qt::AlignCenter, stakeText());
        y += 3 + line;
        p.setPen(QPen(Qt::yellow, 1));
        p.drawLine(QPointF(0, y + 1), QPointF(width(), y + 1));
        p.setFont(pixelFont(W * L::diviLinesTextW, 900));
        p.setPen(kWon);
        p.drawText(QRectF(0, y + 2, width(), line), Qt::AlignCenter, wonText());
    } else {
        const double line1 = W * L::zevarStakeTextW * L::zevarLineSpacing;
        p.setFont(pixelFont(W * L::zevarStakeTextW, 900));
        p.setPen(Qt::white);
        p.drawText(QRectF(width() - W * L::zevarStakeW, s.bottom(), W * L::zevarStakeW, line1),
                   Qt::AlignRight | Qt::AlignVCenter, stakeText());
        p.setFont(pixelFont(W * L::zevarWonTextW, 600));
        p.setPen(kWon);
        p.drawText(QRectF(0, s.bottom() + line1, width(), height() - s.bottom() - line1),
                   Qt::AlignCenter, wonText());
    }
    p.restore();
}

void Timer36ResultBox::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    render(p, e->region());
}

// --- winning number ----------------------------------------------------------------------------

Timer36WinningNumber::Timer36WinningNumber(Timer36Controller& controller, QSizeF screen,
                                           QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setFixedSize(QSizeF(screen.width() * 0.1, screen.height() * 0.09).toSize());
    // Repainted only when what it shows changes, not on every tick.
    connect(&controller_, &Timer36Controller::changed, this, [this] {
        // The colour is compared too, since it follows the result even while the text is hidden.
        if (text() == shownText_ && colour() == shownColour_) return;
        shownText_ = text();
        shownColour_ = colour();
        update();
    });
}

QString Timer36WinningNumber::text() const {
    if (Timer36WheelLook::of(controller_.variant()).hidesWinningNumber && controller_.hideValue())
        return {};
    const int index = controller_.resultIndex();
    // No result, or an index off the wheel, gives an empty text; the check must stay ahead of the
    // array access.
    if (!timer36::isWheelIndex(index)) return {};
    return QString::number(controller_.wheelNumbers()[static_cast<size_t>(index)].no);
}

QColor Timer36WinningNumber::colour() const {
    const int index = controller_.resultIndex();
    if (!timer36::isWheelIndex(index)) return timer36::toQColor(timer36::ResultColour::Grey);
    return timer36::toQColor(
        timer36::getColorFromResult(controller_.wheelNumbers()[static_cast<size_t>(index)].no));
}

void Timer36WinningNumber::paintEvent(QPaintEvent*) {
    const QString t = text();
    if (t.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Scaled to fill the box: the largest size whose text still fits.
    QFont f = pixelFont(height(), 900);
    const QFontMetricsF fm(f);
    const double k = std::min(width() / std::max(1.0, fm.horizontalAdvance(t)),
                              height() / std::max(1.0, fm.height()));
    f.setPixelSize(std::max(1, static_cast<int>(height() * k)));
    p.setFont(f);
    p.setPen(colour());
    p.drawText(rect(), Qt::AlignCenter, t);
}

}  // namespace kavra
