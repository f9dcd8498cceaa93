#include "app/games/common/board_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace kavra::games {

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BoardView::setProjectionFactory(ProjectionFactory factory) {
    factory_ = std::move(factory);
    laidOutFor_ = {};
    relayout();
}

void BoardView::setStaticLayerCached(bool on) {
    cached_ = on;
    layer_.invalidate();
    update();
}

void BoardView::relayout() {
    if (!layouter_ || laidOutFor_ == size()) return;
    laidOutFor_ = size();
    layouter_->setSize(boardSize(QSizeF(size())));
    projection_ = factory_ ? factory_(QSizeF(size())) : paint::Projection();
    layer_.invalidate();
}

void BoardView::resizeEvent(QResizeEvent*) {
    relayout();
}

std::optional<BoardView::Hit> BoardView::hitAt(QPointF widgetPoint) const {
    const std::optional<QPointF> p = projection_.unmap(widgetPoint);
    if (!p) return std::nullopt;
    const BoardLayouter::Spot* s = layouter_ ? layouter_->hitAt(*p) : nullptr;
    if (!s) return std::nullopt;
    return Hit{*s, false};
}

void BoardView::render(QPainter& p, const QRegion& exposed) {
    relayout();
    const QSizeF board = boardSize(QSizeF(size()));
    const auto paintProjected = [&](QPainter& q) {
        q.save();
        q.setTransform(projection_.transform(), true);
        paintStatic(q, board);
        q.restore();
    };
    if (cached_) {
        const double dpr = p.device() ? p.device()->devicePixelRatioF() : devicePixelRatioF();
        const QImage& layer =
            layer_.get(size(), dpr, [&](QPainter& q, QSize) { paintProjected(q); });
        paint::drawExposed(p, layer, exposed.isEmpty() ? QRegion(rect()) : exposed);
    } else {
        p.save();
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
        paintProjected(p);
        p.restore();
    }
    paintKey(p, KeyLayer::UnderMoving);
    paintMoving(p);
    paintKey(p, KeyLayer::Top);
}

QPainterPath BoardView::fieldShape(const BoardLayouter::Spot& spot) const {
    QPainterPath flat;
    if (spot.round) {
        flat.addEllipse(spot.box);
    } else if (spot.diamond) {
        const QRectF& b = spot.box;
        flat.addPolygon(
            QPolygonF({QPointF(b.center().x(), b.top()), QPointF(b.right(), b.center().y()),
                       QPointF(b.center().x(), b.bottom()), QPointF(b.left(), b.center().y())}));
        flat.closeSubpath();
    } else {
        flat.addRect(spot.box);
    }
    return projection_.transform().map(flat);
}

void BoardView::setKey(const QPainterPath& shape, QColor colour, KeyLayer layer) {
    key_ = Key{shape, colour, layer};
    update();
}

void BoardView::paintKey(QPainter& p, KeyLayer layer) const {
    if (key_.shape.isEmpty() || key_.layer != layer) return;
    p.save();
    // Hard edges: a check compares the same shape filled the same way.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(key_.shape, key_.colour);
    p.restore();
}

void BoardView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    render(p, e->region());
}

void BoardView::mousePressEvent(QMouseEvent* e) {
    relayout();
    if (const std::optional<Hit> h = hitAt(e->position()))
        press_ = Press{*h, e->button()};
    else
        press_.reset();
    e->accept();
}

void BoardView::mouseReleaseEvent(QMouseEvent* e) {
    const std::optional<Press> pressed = press_;
    press_.reset();
    if (!pressed || pressed->button != e->button()) return;
    const std::optional<Hit> h = hitAt(e->position());
    // Only a release on the spot that was pressed is a tap.
    if (!h || h->spot.code != pressed->hit.spot.code || h->spot.kind != pressed->hit.spot.kind)
        return;
    spotTapped(*h, e->button());
}

}  // namespace kavra::games
