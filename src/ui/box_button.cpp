/*
 * Paints a tappable text in a rounded box whose preferred size is the text's extent plus the
 * look's padding, and lets the text size follow the box's height on each resize when the look sets
 * a fraction for it.
 */
#include "ui/box_button.h"

#include <QFontMetrics>
#include <QPainter>

namespace kavra {

BoxButton::BoxButton(QString text, TextStyle style, Look look, std::function<void()> onTap,
                     QWidget* parent)
    : Tappable<QWidget>(parent), text_(std::move(text)), style_(std::move(style)), look_(look) {
    setAccessibleName(text_);
    setOnTap(std::move(onTap));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize BoxButton::sizeHint() const {
    const QFontMetrics fm(style_.font());
    return QSize(fm.horizontalAdvance(text_), fm.height()).grownBy(look_.padding);
}

void BoxButton::resizeEvent(QResizeEvent* e) {
    Tappable<QWidget>::resizeEvent(e);
    if (look_.textHeightFraction > 0) style_.size = height() * look_.textHeightFraction;
}

void BoxButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool bordered = look_.border.alpha() > 0 && look_.borderWidth > 0;
    // A pen is centred on the outline, so half the border's width is kept free on each side; a
    // border 2 wide moves the box in by 1 and isn't cut off at the widget's edge.
    const double inset = bordered ? look_.borderWidth / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Capped at half the height: a radius of 100 on a box 30 high becomes 15.
    const double radius = std::min(look_.radius, box.height() / 2);
    p.setPen(bordered ? QPen(look_.border, look_.borderWidth) : QPen(Qt::NoPen));
    p.setBrush(look_.fill);
    p.drawRoundedRect(box, radius, radius);
    p.setFont(style_.font());
    p.setPen(style_.color);
    p.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace kavra
