/*
 * Paints a notice over its parent table and shows or hides it as the round controller's stale
 * signal changes. An event filter on the table keeps the banner sized and on top, while painting
 * scales the text from the table's height.
 */
#include "app/games/common/live_banner.h"

#include "app/games/common/round_controller.h"
#include "ui/text_widget.h"

#include <QEvent>
#include <QPainter>

namespace kavra::games {

LiveBanner::LiveBanner(RoundController& round, QWidget* table) : QWidget(table) {
    setObjectName(QStringLiteral("LiveBanner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString::fromUtf8(kTicksStaleNotice));
    table->installEventFilter(this);
    connect(&round, &RoundController::ticksStaleChanged, this, &LiveBanner::follow);
    place();
    // The signal comes only on a change, so a banner made while ticks are already stale must read
    // the state here.
    follow(round.ticksStale());
}

void LiveBanner::follow(bool stale) {
    setVisible(stale);
    if (stale) raise();
}

void LiveBanner::place() {
    const QWidget* table = parentWidget();
    const int w = table->width();
    const int h = table->height();
    // Fractions of the table, cut to whole pixels: a 1000 by 800 table gives 460 by 60 at (270,
    // 352).
    const QSize size(static_cast<int>(w * kWidthW), static_cast<int>(h * kHeightH));
    setGeometry((w - size.width()) / 2, static_cast<int>(h * kTopH), size.width(), size.height());
}

bool LiveBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    // Anything the table puts on top later (its panels, its wheel) must not hide the banner.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible()) raise();
    // False lets the table still handle its own event.
    return false;
}

void LiveBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel border is centred on its path, so a 1-pixel inset keeps its outer half inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = box.height() / 2;
    p.setPen(QPen(QColor(0xE5, 0x39, 0x35), 2));
    p.setBrush(QColor(0, 0, 0, 215));
    p.drawRoundedRect(box, radius, radius);
    TextStyle style;
    style.size = std::max(10.0, parentWidget()->height() * kTextH);
    style.weight = 700;
    p.setFont(style.font());
    p.setPen(Qt::white);
    p.drawText(box.adjusted(radius, 0, -radius, 0), Qt::AlignCenter | Qt::TextWordWrap,
               QString::fromUtf8(kTicksStaleNotice));
}

}  // namespace kavra::games
