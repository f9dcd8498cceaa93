/*
 * Draws one picture card and turns left-button input into a scale animation followed by a delayed
 * action. The mouse handlers track the press in pressed_ and call animateTo(), whose animation
 * writes scale_ and requests a repaint, and paintEvent() draws with whatever scale_ holds. Hit
 * tests use the resting cardRect(), not the scaled picture, so shrinking under the pointer doesn't
 * cancel a press.
 */
#include "app/lobby/dashboard_game_card.h"

#include "platform/timers.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace kavra {

DashboardGameCard::DashboardGameCard(GameModel model, Timers& timers,
                                     std::function<bool()> onScreen, QWidget* parent)
    : QWidget(parent),
      model_(std::move(model)),
      timers_(timers),
      onScreen_(std::move(onScreen)),
      picture_(loadAssetPixmap(model_.image)),
      animation_(new QVariantAnimation(this)) {
    setCursor(Qt::PointingHandCursor);
    animation_->setEasingCurve(QEasingCurve::OutBack);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        scale_ = v.toDouble();
        update();
    });
}

// Starts from the current scale_, so a release in the middle of the press animation carries on
// without a jump. A scaled duration of zero or less sets the scale at once.
void DashboardGameCard::animateTo(double scale) {
    target_ = scale;
    animation_->stop();
    const int ms = anim::scaledMs(kScaleMs);
    if (ms <= 0) {
        scale_ = scale;
        update();
        return;
    }
    animation_->setDuration(ms);
    animation_->setStartValue(scale_);
    animation_->setEndValue(scale);
    animation_->start();
}

void DashboardGameCard::setCardSize(QSize size) {
    cardSize_ = size;
    // Room for the spring-up (and the overshoot of its curve) on every side.
    setFixedSize(qRound(size.width() * kRoomScale), qRound(size.height() * kRoomScale));
    update();
}

QRect DashboardGameCard::cardRect() const {
    const QSize s = cardSize_.isEmpty() ? size() : cardSize_;
    return QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
}

void DashboardGameCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = cardRect();
    const QPointF c = card.center();
    // Moving the centre to the origin and back makes the card scale about its middle, not its
    // top-left corner.
    p.translate(c);
    p.scale(scale_, scale_);
    p.translate(-c);
    QPainterPath clip;
    clip.addRoundedRect(card, kCornerRadius, kCornerRadius);
    p.setClipPath(clip);
    if (!picture_.isNull()) p.drawPixmap(card, picture_, QRectF(picture_.rect()));
}

void DashboardGameCard::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !cardRect().contains(e->position().toPoint()))
        return QWidget::mousePressEvent(e);
    pressed_ = true;
    animateTo(kPressedScale);
    e->accept();
}

void DashboardGameCard::mouseMoveEvent(QMouseEvent* e) {
    if (pressed_ && !cardRect().contains(e->position().toPoint())) cancelPress();
    e->accept();
}

void DashboardGameCard::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    // A press already cancelled by dragging off stays cancelled, even if the pointer came back.
    if (!pressed_) return;
    pressed_ = false;
    if (!cardRect().contains(e->position().toPoint())) {
        animateTo(kRestScale);
        return;
    }
    animateTo(kReleasedScale);
    timers_.after(kActionDelayMs, this, [this] {
        if (onScreen_ && !onScreen_()) return;
        animateTo(kRestScale);
        if (model_.action) model_.action();
    });
}

void DashboardGameCard::cancelPress() {
    pressed_ = false;
    animateTo(kRestScale);
}

}  // namespace kavra
