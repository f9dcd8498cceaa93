/*
 * Turns mouse and keyboard input on a projected board into taps on its spots, and paints the board
 * in layers. relayout brings the layouter, the projection and the cached static layer in step with
 * the widget's size, and hit tests and painting rest on it. A mouse tap is a press and a release
 * on the same spot; the keyboard moves a ring and presses the ringed spot, and both ways end in
 * spotTapped. The ring is remembered by code and kind, so it survives a rebuilt layout.
 */
#include "app/games/common/board_view.h"

#include "app/games/common/board_accessible.h"
#include "ui/keyboard_focus.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kavra::games {

namespace {

// The ring over the ringed spot, above everything the board paints; it takes no mouse events.
class BoardRingOverlay final : public QWidget {
public:
    explicit BoardRingOverlay(BoardView* board) : QWidget(board), board_(board) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("boardRing"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!board_->hasFocus() || !KeyboardFocus::ringVisible()) return;
        QPainter p(this);
        // The ring's shape is in the board's coordinates, while this widget covers only a part of
        // the board. With the overlay at 94, 44, the board's point 100, 50 is drawn at 6, 6.
        p.translate(-pos());
        KeyboardFocus::paintRing(p, board_->ringShape());
    }

private:
    BoardView* board_;
};

}  // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocus::setOwnRing(this);
    installBoardAccessibility();
    ringOverlay_ = new BoardRingOverlay(this);
    ringOverlay_->hide();
}

QString BoardView::spotName(const BoardLayouter::Spot& spot) const {
    if (namer_) return namer_(spot);
    return QString::number(spot.code);
}

const BoardLayouter::Spot* BoardView::ringSpot() const {
    if (!layouter_) return nullptr;
    // A remembered spot that the present layout does not have falls through to the default below,
    // so the result is null only without a layouter or without spots.
    if (ring_)
        if (const BoardLayouter::Spot* s = layouter_->spot(ring_->first, ring_->second)) return s;
    const std::vector<BoardLayouter::Spot>& spots = layouter_->spots();
    // Until a key moves it, the ring starts on the first number, where a player starts too.
    for (const BoardLayouter::Spot& s : spots)
        if (s.kind == BoardLayouter::Kind::Number) return &s;
    return spots.empty() ? nullptr : &spots.front();
}

void BoardView::setRingSpot(int code, BoardLayouter::Kind kind) {
    ring_ = std::make_pair(code, kind);
    ringMoved();
}

// Directions are judged between the spots' centres as they appear in the widget, after
// perspective, so that right means right on the screen. The places keep the order of the spots,
// which lets the picked index serve for both lists. With nothing in that direction the ring stays
// and the result is false.
bool BoardView::moveRing(FocusDirection direction) {
    relayout();
    const BoardLayouter::Spot* from = ringSpot();
    if (!from) return false;
    const std::vector<BoardLayouter::Spot>& spots = layouter_->spots();
    std::vector<QPointF> places;
    places.reserve(spots.size());
    size_t at = 0;
    for (size_t i = 0; i < spots.size(); ++i) {
        if (&spots[i] == from) at = i;
        places.push_back(toWidget(spots[i].centre()));
    }
    const std::optional<size_t> to = pickInDirection(places, at, direction);
    if (!to) return false;
    setRingSpot(spots[*to].code, spots[*to].kind);
    return true;
}

void BoardView::pressSpot(const BoardLayouter::Spot& spot, Qt::MouseButton button) {
    relayout();
    // The plain hit stands unless the centre answers with the same code and kind; where another
    // spot covers the centre, the press must still go to the one asked for.
    Hit hit{spot, false};
    // A click at the spot's centre may land on the coin lying there; the key does the same.
    if (const std::optional<Hit> at = hitAt(toWidget(spot.centre()));
        at && at->spot.code == spot.code && at->spot.kind == spot.kind)
        hit = *at;
    spotTapped(hit, button);
}

void BoardView::pressRing(Qt::MouseButton button) {
    relayout();
    if (const BoardLayouter::Spot* s = ringSpot()) pressSpot(BoardLayouter::Spot(*s), button);
}

QPainterPath BoardView::ringShape() const {
    QPainterPath flat;
    const BoardLayouter::Spot* s = ringSpot();
    if (!s) return flat;
    // A ring a little outside the spot, so that it does not hide a coin's edge.
    const double grow = std::max(2.0, std::min(s->box.width(), s->box.height()) * 0.08);
    // Grown in the flat frame, before the projection, by 8 percent of the shorter side but at
    // least 2: a 40 by 30 box grows by 2.4 on each side, a 20 by 20 box by 2 instead of 1.6.
    const QRectF b = s->box.adjusted(-grow, -grow, grow, grow);
    if (s->round) {
        flat.addEllipse(b);
    } else if (s->diamond) {
        flat.addPolygon(
            QPolygonF({QPointF(b.center().x(), b.top()), QPointF(b.right(), b.center().y()),
                       QPointF(b.center().x(), b.bottom()), QPointF(b.left(), b.center().y())}));
        flat.closeSubpath();
    } else {
        flat.addRect(b);
    }
    return projection_.transform().map(flat);
}

void BoardView::ringMoved() {
    // Only round the ringed spot: the board repaints under it on every frame that moves
    // something, and a layer over the whole board would be painted with each.
    ringOverlay_->setGeometry(ringShape().boundingRect().toAlignedRect().adjusted(-6, -6, 6, 6) &
                              rect());
    // Raised each time, as a child widget added to the board later would otherwise lie over the
    // ring.
    ringOverlay_->raise();
    ringOverlay_->setVisible(hasFocus());
    ringOverlay_->update();
    boardRingMoved(this);
}

void BoardView::keyPressEvent(QKeyEvent* e) {
    // The keypad modifier is let through so that the keypad's keys work too; with Shift, Ctrl or
    // Alt held, the key goes to QWidget.
    const bool plain = !(e->modifiers() & ~Qt::KeypadModifier);
    if (plain) {
        if (const std::optional<FocusDirection> d = focusDirection(e->key())) {
            // Accepted even when the ring cannot move, so that an arrow at the board's edge does
            // not travel on to the parent widget.
            moveRing(*d);
            e->accept();
            return;
        }
        switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                // A held key repeats, and each repeat would be another tap; repeats are swallowed,
                // so one press of the key taps once.
                if (!e->isAutoRepeat()) pressRing(Qt::LeftButton);
                e->accept();
                return;
            case Qt::Key_Backspace:
                if (undo_) {
                    if (!e->isAutoRepeat()) undo_();
                    e->accept();
                    return;
                }
                break;
            default:
                break;
        }
    }
    QWidget::keyPressEvent(e);
}

void BoardView::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    ringMoved();
}

void BoardView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    ringOverlay_->hide();
}

void BoardView::setProjectionFactory(ProjectionFactory factory) {
    factory_ = std::move(factory);
    // Forgetting the size makes relayout run although the widget's size is the same; otherwise the
    // old projection would stay.
    laidOutFor_ = {};
    relayout();
}

void BoardView::setStaticLayerCached(bool on) {
    cached_ = on;
    layer_.invalidate();
    update();
}

// Cheap to call before any use of the layout, as it returns at once for an unchanged size. Without
// a layouter the size is not recorded, so the work is still done once there is one.
void BoardView::relayout() {
    if (!layouter_ || laidOutFor_ == size()) return;
    laidOutFor_ = size();
    layouter_->setSize(boardSize(QSizeF(size())));
    projection_ = factory_ ? factory_(QSizeF(size())) : paint::Projection();
    layer_.invalidate();
}

void BoardView::resizeEvent(QResizeEvent*) {
    relayout();
    // Must follow relayout, because the overlay's place is computed from the new projection.
    ringMoved();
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
        // Combined with the painter's present transform instead of replacing it, so a scale or
        // offset the caller has set stays in force.
        q.setTransform(projection_.transform(), true);
        paintStatic(q, board);
        q.restore();
    };
    if (cached_) {
        // The ratio of the device painted on, which may be an image with another ratio than the
        // widget's screen.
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
    // Called on both sides of the moving things, but paintKey draws only for the layer the key was
    // set with, so it appears once.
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

// Holds one key at a time: a new one replaces the last, and an empty shape removes it, since
// paintKey skips it.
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
    // Cleared before the checks, so a press serves one release at most. With left pressed on a
    // spot and right then pressed on one too, releasing left finds the right button stored and
    // drops it, and neither release taps.
    press_.reset();
    if (!pressed || pressed->button != e->button()) return;
    const std::optional<Hit> h = hitAt(e->position());
    // Only a release on the spot that was pressed is a tap.
    if (!h || h->spot.code != pressed->hit.spot.code || h->spot.kind != pressed->hit.spot.kind)
        return;
    spotTapped(*h, e->button());
}

}  // namespace kavra::games
