/*
 * Draws the game's small controls: a tappable box, a line of text, buttons that blink and a star
 * that blinks. The box and the buttons render through a LayerCache, so paintEvent hands on a
 * finished drawing and paintLook holds the drawing code. Blinking is a repeating timer that flips
 * lit_ and asks for a repaint; it runs while the control is shown, and timer_ == 0 means that none
 * is running. Timers is held by reference and must outlive the controls.
 */
#include "app/games/zozerozid/zozerozid_widgets.h"

#include "ui/image_widget.h"
#include "ui/screen_metrics.h"

#include <QGraphicsDropShadowEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kavra {

namespace {

// Walks the outline clockwise from the end of the top-left corner. Qt counts arc angles
// counter-clockwise from three o'clock, so each corner sweeps by -90 degrees. A radius of 0 skips
// the arc and leaves a square corner. The radii are not limited here: two along one side must fit
// into that side.
QPainterPath roundedPath(const QRectF& r, const CustomContainer::Radii& radii) {
    QPainterPath path;
    const double tl = radii.topLeft, tr = radii.topRight, br = radii.bottomRight,
                 bl = radii.bottomLeft;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0) path.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0) path.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) path.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0) path.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

// --- CustomContainer ---------------------------------------------------------------------------

CustomContainer::CustomContainer(Look look, QWidget* content, std::function<void()> onTap,
                                 QWidget* parent)
    : Tappable<QWidget>(parent), look_(std::move(look)), content_(content) {
    if (!look_.picture.isEmpty()) picture_ = loadAssetPixmap(look_.picture);
    if (content_) {
        content_->setParent(this);
        content_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (onTap) setOnTap(std::move(onTap));
}

void CustomContainer::setPicture(const QString& asset) {
    look_.picture = asset;
    picture_ = loadAssetPixmap(asset);
    // The cached drawing still holds the former picture; without this the repaint could show it
    // again.
    drawn_.invalidate();
    update();
}

QPainterPath CustomContainer::shape() const {
    return roundedPath(QRectF(rect()), look_.radii);
}

void CustomContainer::resizeEvent(QResizeEvent*) {
    // The content fills the box inside the padding and places itself by its own alignment.
    if (content_) content_->setGeometry(rect().marginsRemoved(look_.padding));
}

void CustomContainer::paintEvent(QPaintEvent* e) {
    paint::paintCached(*this, drawn_, *e, [this](QPainter& q) { paintLook(q); });
}

void CustomContainer::paintLook(QPainter& p) {
    const QPainterPath path = shape();
    // A picture is clipped even when look_.clip is off, or its square corners would cover the
    // rounded ones.
    if (look_.clip || !picture_.isNull()) p.setClipPath(path);
    if (look_.gradient) {
        QLinearGradient g = *look_.gradient;
        g.setStart(0, 0);
        g.setFinalStop(0, height());
        p.fillPath(path, g);
    }
    if (!picture_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), picture_);
    }
    if (look_.borderWidth > 0 && look_.border.alpha() > 0) {
        p.setClipping(false);
        p.setPen(QPen(look_.border, look_.borderWidth));
        p.setBrush(Qt::NoBrush);
        const double inset = look_.borderWidth / 2;
        p.drawPath(roundedPath(QRectF(rect()).adjusted(inset, inset, -inset, -inset), look_.radii));
    }
}

// --- SmallText ---------------------------------------------------------------------------------

TextStyle SmallText::styleFor(const Options& o) {
    // A given style wins as a whole, including its shadow setting.
    if (o.style) return *o.style;
    TextStyle s;
    s.size = o.size.value_or(screenMetrics().w(1.0 / 50));
    s.weight = o.weight;
    s.color = o.colour;
    s.alignment = o.alignment;
    s.family = o.family;
    s.maxLines = 1;
    s.shadow = true;
    return s;
}

SmallText::SmallText(const QString& text, Options options, QWidget* parent)
    : TextWidget(text, styleFor(options), parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// --- blinking buttons --------------------------------------------------------------------------

BlinkingButton::BlinkingButton(Look look, QSize size, bool blinking, Timers& timers,
                               QWidget* parent)
    : Tappable<QWidget>(parent),
      look_(std::move(look)),
      timers_(timers),
      picture_(loadAssetPixmap(look_.picture)) {
    setFixedSize(size);
    // The widget is not visible yet, so this records the flag and starts no timer; showEvent does
    // that.
    setBlinking(blinking);
}

BlinkingButton::~BlinkingButton() {
    stopTimer();
}

void BlinkingButton::setBlinking(bool on) {
    if (on == blinking_) return;
    blinking_ = on;
    if (on) {
        startTimer();
    } else {
        stopTimer();
        // Ends on the unlit look, or a button stopped while lit would keep its glow.
        lit_ = false;
        update();
    }
}

void BlinkingButton::startTimer() {
    stopTimer();
    if (!isVisible()) return;
    // The period is the time between flips: 500 ms gives half a second lit and half a second
    // unlit, a full cycle of 1 s.
    timer_ = timers_.every(look_.periodMs, this, [this] {
        lit_ = !lit_;
        update();
    });
}

void BlinkingButton::stopTimer() {
    timers_.cancel(timer_);
    timer_ = 0;
}

void BlinkingButton::showEvent(QShowEvent*) {
    // Qt marks the widget visible before sending this event, so the visibility test in startTimer
    // passes.
    if (blinking_ && timer_ == 0) startTimer();
}

void BlinkingButton::hideEvent(QHideEvent*) {
    stopTimer();
}

paint::LayerCache& BlinkingButton::shown() {
    return drawn_[lit_ ? 1 : 0];
}

const QImage& BlinkingButton::drawn() {
    return shown().get(size(), devicePixelRatioF(), [this](QPainter& q, QSize) { paintLook(q); });
}

void BlinkingButton::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    paint::drawExposed(p, drawn(), e->region());
}

QRegion BlinkingButton::opaqueArea() {
    // The region belongs to the cached drawing, so the look must be rendered first. It can differ
    // between the two looks, as the lit one shrinks the box.
    drawn();
    return shown().opaqueArea();
}

void BlinkingButton::paintLook(QPainter& p) {
    // Room for the glow inside the widget's own rectangle, so the blink repaints only it.
    const double glow = lit_ ? 4.0 : 0.0;
    // Lit, the box shrinks by 4 on each side: a 100 x 40 button draws its picture and label in 92
    // x 32.
    const QRectF box = QRectF(rect()).adjusted(glow, glow, -glow, -glow);
    const QPainterPath path = roundedPath(box, look_.radii);
    if (lit_) {
        QColor orange(0xFF, 0x98, 0x00);
        // Widest stroke first: widths 8.5, 6.5 and 4.5 at opacities 0.2, 0.13 and 0.07. They
        // overlap, so the glow is densest near the path and fades outward; the picture is then
        // drawn over the inner half.
        for (int i = 3; i >= 1; --i) {
            orange.setAlphaF(0.8 * 0.25 * i / 3.0);
            p.setPen(QPen(orange, 2.0 * i + 2.5));
            p.drawPath(path);
        }
    }
    p.save();
    p.setClipPath(path);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture_.isNull())
        p.drawPixmap(box.toRect(), picture_);
    else
        p.fillPath(path, QColor(0x6D, 0x2A, 0x0A));
    p.restore();
    if (lit_) {
        p.setPen(QPen(QColor(0xFF, 0xC1, 0x07), 2.5));  // amber
        p.drawPath(path);
    }
    TextStyle s;
    s.family = QStringLiteral("medium");
    s.weight = 700;
    s.size = screenMetrics().h(look_.labelHeightShare);
    QFont f = s.font();
    // Scaled down to fit.
    QFontMetricsF fm(f);
    const double room = box.width() * 0.9;
    const double w = fm.horizontalAdvance(look_.label);
    // A label 120 wide at 20 px in a room of 90 becomes 20 * 90 / 120 = 15 px. The floor of 6 px
    // wins over fitting, so a very long label may still exceed the room.
    if (w > room && w > 0) f.setPixelSize(std::max(6, static_cast<int>(f.pixelSize() * room / w)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, look_.label);
}

BlinkingTakeOption::Look BlinkingTakeOption::lookFor(const QString& side) {
    Look l;
    l.periodMs = 500;
    l.labelHeightShare = 0.023;
    if (side == QLatin1String("left")) {
        l.label = QStringLiteral("Take");
        l.picture = QStringLiteral("assets/zoz_erozid/left.png");
        // Radii run clockwise from the top left, so this rounds the right-hand corners; the other
        // side mirrors it.
        l.radii = {0, 20, 20, 0};
    } else {
        l.label = QStringLiteral("Bet Ok");
        l.picture = QStringLiteral("assets/zoz_erozid/right.png");
        l.radii = {20, 0, 0, 20};
    }
    return l;
}

BlinkingTakeOption::BlinkingTakeOption(QSize size, bool blinking, const QString& side,
                                       Timers& timers, QWidget* parent)
    : BlinkingButton(lookFor(side), size, blinking, timers, parent) {}

BlinkingCancelRepeat::BlinkingCancelRepeat(QSize size, bool blinking, Timers& timers,
                                           QWidget* parent)
    : BlinkingButton(Look{QStringLiteral("Cancel Bet"),
                          QStringLiteral("assets/zoz_erozid/cancel_bet.png"),
                          {20, 20, 20, 20},
                          1000,
                          0.025},
                     size, blinking, timers, parent) {}

// --- star --------------------------------------------------------------------------------------

BlinkingStar::BlinkingStar(Timers& timers, QWidget* parent)
    : QWidget(parent),
      timers_(timers),
      picture_(loadAssetPixmap(QStringLiteral("assets/zoz_erozid/twin.png"))) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A missing picture gives a square of 30 instead of a division by its zero width; a 60 x 40
    // one gives 30 x 20.
    const double aspect =
        picture_.isNull() ? 1.0 : static_cast<double>(picture_.height()) / picture_.width();
    setFixedSize(kWidth, static_cast<int>(std::lround(kWidth * aspect)));
}

BlinkingStar::~BlinkingStar() {
    timers_.cancel(timer_);
}

void BlinkingStar::showEvent(QShowEvent*) {
    // A repeated show event must not start a second timer, whose id would replace the first.
    if (timer_ != 0) return;
    timer_ = timers_.every(kPeriodMs, this, [this] {
        lit_ = !lit_;
        update();
    });
}

void BlinkingStar::hideEvent(QHideEvent*) {
    timers_.cancel(timer_);
    timer_ = 0;
}

void BlinkingStar::paintEvent(QPaintEvent*) {
    if (!lit_) return;
    QPainter p(this);
    p.setOpacity(0.8);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), picture_);
}

}  // namespace kavra
