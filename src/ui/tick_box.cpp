/*
 * Replaces only the look and the measurements of a check box; the marked state and its toggling
 * stay with QCheckBox. The box side comes from the label font's height, and both sizeHint and
 * paintEvent start from it, so box and label scale together.
 */
#include "ui/tick_box.h"

#include <QFontMetrics>
#include <QPainter>

namespace kavra {

namespace {
const QColor kTickColour(0x1b, 0x2a, 0x4a);
}  // namespace

TickBox::TickBox(const QString& label, TextStyle style, QWidget* parent)
    : QCheckBox(label, parent), style_(std::move(style)) {
    setCursor(Qt::PointingHandCursor);
    setFont(style_.font());
}

int TickBox::boxSide() const {
    return static_cast<int>(QFontMetrics(style_.font()).height() * 0.9);
}

QSize TickBox::sizeHint() const {
    const QFontMetrics fm(style_.font());
    const int box = boxSide();
    // Half a side separates box and label. For a side of 17 that gap is 8 here but 8.5 when
    // painting, which the 2 extra pixels cover.
    return QSize(box + box / 2 + fm.horizontalAdvance(text()) + 2, std::max(box, fm.height()));
}

void TickBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = boxSide();
    // The inset of 1 keeps the 2-wide pen, which straddles the outline, inside the side.
    const QRectF box(1, (height() - side) / 2.0 + 1, side - 2, side - 2);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(isChecked() ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, 3, 3);
    if (isChecked()) {
        p.setPen(QPen(kTickColour, side * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPolygonF tick{box.topLeft() + QPointF(box.width() * 0.22, box.height() * 0.52),
                             box.topLeft() + QPointF(box.width() * 0.42, box.height() * 0.72),
                             box.topLeft() + QPointF(box.width() * 0.78, box.height() * 0.3)};
        p.drawPolyline(tick);
    }
    p.setFont(style_.font());
    p.setPen(style_.color);
    p.drawText(QRectF(side + side / 2.0, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
               text());
}

}  // namespace kavra
