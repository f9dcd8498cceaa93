/*
 * Presents a board to assistive technology as a group of buttons, one for each spot. Qt gets the
 * group's interface from the installed factory, and the group makes a child when its index is
 * first asked for, keeping its id so that later questions get the same object. A child holds an
 * index and looks its spot up in the current layout at each question. Presses go to the board's
 * pressSpot; in the other direction, a moved ring becomes a focus event with the child's index.
 */
#include "app/games/common/board_accessible.h"

#include "app/games/common/board_view.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <unordered_map>

namespace kavra::games {

namespace {

class BoardAccessible;

// One spot of a board. It has no object of its own: it lives as long as its board's
// interface, which deletes it.
class SpotAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SpotAccessible(BoardView* board, int index) : board_(board), index_(index) {}

    // Not kept between calls, as a rebuilt layout may replace the vector's contents and leave an
    // old pointer dangling. Null once the board is gone or the layout has become too short for the
    // index; isValid is then false, and the name and rectangle are empty.
    const BoardLayouter::Spot* spot() const {
        if (!board_) return nullptr;
        const std::vector<BoardLayouter::Spot>& spots = board_->layouter().spots();
        return index_ < static_cast<int>(spots.size()) ? &spots[size_t(index_)] : nullptr;
    }

    bool isValid() const override { return spot() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return board_ && board_->window() ? board_->window()->windowHandle() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return board_ ? QAccessible::queryAccessibleInterface(board_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const BoardLayouter::Spot* s = spot();
        if (!s || t != QAccessible::Name) return {};
        return board_->spotName(*s);
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The projection takes the box from the board's flat frame to widget pixels, and the result is
    // widened to whole pixels. With an identity projection, a box at 10.2, 5.5 of 20 by 20 becomes
    // 10, 5 of 21 by 21.
    QRect rect() const override {
        const BoardLayouter::Spot* s = spot();
        if (!s) return {};
        const QRect local = board_->projection().transform().mapRect(s->box).toAlignedRect();
        return QRect(board_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State st;
        st.focusable = true;
        const BoardLayouter::Spot* s = spot();
        st.focused = s && board_->hasFocus() && board_->ringSpot() == s;
        if (!board_ || !board_->isVisible()) st.invisible = true;
        return st;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction()) return;
        // A copy, because pressSpot may have the board laid out again and still reads the spot
        // afterwards; a reference into the old vector could dangle.
        if (const BoardLayouter::Spot* s = spot())
            board_->pressSpot(BoardLayouter::Spot(*s), Qt::LeftButton);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<BoardView> board_;
    int index_;
};

class BoardAccessible final : public QAccessibleWidget {
public:
    explicit BoardAccessible(BoardView* board)
        : QAccessibleWidget(board, QAccessible::Grouping), board_(board) {}
    ~BoardAccessible() override {
        // Deleting by id also takes the child out of Qt's table, so the id no longer leads to it.
        for (const auto& [index, id] : children_) QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && board_->accessibleName().isEmpty())
            return QStringLiteral("Betting board");
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(board_->layouter().spots().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        const auto it = children_.find(index);
        if (it != children_.end()) return QAccessible::accessibleInterface(it->second);
        auto* spot = new SpotAccessible(board_, index);
        children_[index] = QAccessible::registerAccessibleInterface(spot);
        return spot;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : children_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        const int i = ringIndex();
        return board_->hasFocus() && i >= 0 ? child(i) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const std::optional<BoardView::Hit> hit =
            board_->hitAt(board_->mapFromGlobal(QPoint(x, y)));
        if (!hit) return nullptr;
        const std::vector<BoardLayouter::Spot>& spots = board_->layouter().spots();
        // The hit carries a copy of the spot, so addresses cannot be compared. Code and kind are
        // both needed: a chip's code is its index in the row, so the third chip has code 2, which
        // a number may have too.
        for (size_t i = 0; i < spots.size(); ++i)
            if (spots[i].code == hit->spot.code && spots[i].kind == hit->spot.kind)
                return child(static_cast<int>(i));
        return nullptr;
    }
    // Compares addresses, as the ringed spot lies in this same vector. With no ringed spot the
    // null pointer matches nothing and the result is -1.
    int ringIndex() const {
        const BoardLayouter::Spot* ring = board_->ringSpot();
        const std::vector<BoardLayouter::Spot>& spots = board_->layouter().spots();
        for (size_t i = 0; i < spots.size(); ++i)
            if (&spots[i] == ring) return static_cast<int>(i);
        return -1;
    }

private:
    BoardView* board_;
    mutable std::unordered_map<int, QAccessible::Id> children_;
};

QAccessibleInterface* boardFactory(const QString&, QObject* object) {
    if (auto* board = qobject_cast<BoardView*>(object)) return new BoardAccessible(board);
    return nullptr;
}

}  // namespace

void installBoardAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(boardFactory);
}

// Silent while the board lacks the focus; the board's ringMoved calls this again when the focus
// arrives.
void boardRingMoved(BoardView* board) {
    if (!board || !board->hasFocus()) return;
    auto* iface = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board));
    if (!iface) return;
    const int index = iface->ringIndex();
    if (index < 0) return;
    QAccessibleEvent focus(board, QAccessible::Focus);
    // The event goes out for the board with a child index, since a spot has no QObject to send it
    // for.
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace kavra::games
