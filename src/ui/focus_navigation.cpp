/*
 * Turns arrow key presses into focus moves between widgets according to where they are on the
 * screen. The group's event filter translates a press into a direction, collects the centres of
 * the members that can take the focus at that moment, and has the picker score them. Positions are
 * read anew for each press, so members may move, hide or be disabled between presses.
 */
#include "ui/focus_navigation.h"

#include "ui/keyboard_focus.h"

#include <QKeyEvent>
#include <QWidget>
#include <cmath>

namespace kavra {

namespace {

// Within this angle of the arrow a place counts as ahead (tan 45 degrees), and within the
// wider one as a fallback when nothing lies ahead (tan 75 degrees).
constexpr double kAheadSlope = 1.0;
constexpr double kFallbackSlope = 3.73;
// How much a step to the side weighs against a step ahead.
constexpr double kSideWeight = 2.0;

// Screen coordinates grow downwards, so Up is negative y.
QPointF unit(FocusDirection d) {
    switch (d) {
        case FocusDirection::Left:
            return {-1, 0};
        case FocusDirection::Right:
            return {1, 0};
        case FocusDirection::Up:
            return {0, -1};
        case FocusDirection::Down:
            return {0, 1};
    }
    return {};
}

}  // namespace

std::optional<FocusDirection> focusDirection(int key) {
    switch (key) {
        case Qt::Key_Left:
            return FocusDirection::Left;
        case Qt::Key_Right:
            return FocusDirection::Right;
        case Qt::Key_Up:
            return FocusDirection::Up;
        case Qt::Key_Down:
            return FocusDirection::Down;
        default:
            return std::nullopt;
    }
}

std::optional<size_t> pickInDirection(const std::vector<QPointF>& places, size_t from,
                                      FocusDirection direction) {
    if (from >= places.size()) return std::nullopt;
    const QPointF u = unit(direction);
    const QPointF origin = places[from];
    // The wide cone is tried only after the narrow one found nothing, so a distant place ahead
    // beats a near one well off to the side.
    for (const double slope : {kAheadSlope, kFallbackSlope}) {
        std::optional<size_t> best;
        double bestScore = 0;
        for (size_t i = 0; i < places.size(); ++i) {
            if (i == from) continue;
            const QPointF d = places[i] - origin;
            // The dot product gives the distance along the arrow, the cross product the distance
            // across it. For Right, an offset of (100, 40) has ahead 100 and side 40 and scores
            // 180, so a place at (150, 0), scoring 150, wins.
            const double ahead = d.x() * u.x() + d.y() * u.y();
            const double side = std::abs(d.x() * u.y() - d.y() * u.x());
            // A place at the same spot, or behind, is never ahead.
            if (ahead < 0.5 || side > ahead * slope) continue;
            const double score = ahead + kSideWeight * side;
            // The strict comparison leaves a tie with the earlier place.
            if (!best || score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

ArrowFocusGroup::ArrowFocusGroup(QObject* parent) : QObject(parent) {}

void ArrowFocusGroup::add(QWidget* w) {
    if (!w) return;
    // Held as a QPointer, so a member destroyed elsewhere turns null and is skipped.
    members_.emplace_back(w);
    w->installEventFilter(this);
}

void ArrowFocusGroup::clear() {
    for (const QPointer<QWidget>& w : members_)
        if (w) w->removeEventFilter(this);
    members_.clear();
}

std::vector<QWidget*> ArrowFocusGroup::reachable() const {
    std::vector<QWidget*> out;
    for (const QPointer<QWidget>& w : members_)
        if (w && w->isVisible() && w->isEnabled()) out.push_back(w);
    return out;
}

bool ArrowFocusGroup::move(QWidget* from, FocusDirection direction) {
    const std::vector<QWidget*> members = reachable();
    std::vector<QPointF> places;
    std::optional<size_t> at;
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i] == from) at = i;
        // Global coordinates make members with different parents comparable.
        places.push_back(QPointF(members[i]->mapToGlobal(members[i]->rect().center())));
    }
    // A widget that is hidden, disabled or not a member has no place to start from.
    if (!at) return false;
    const std::optional<size_t> to = pickInDirection(places, *at, direction);
    if (!to) return false;
    KeyboardFocus::focusByKey(members[*to]);
    return true;
}

bool ArrowFocusGroup::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // Arrows on the keypad carry KeypadModifier and still count; with Shift, Ctrl or Alt held the
    // key passes on.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const std::optional<FocusDirection> d = focusDirection(key->key());
    auto* w = qobject_cast<QWidget*>(o);
    if (!d || !w) return false;
    return move(w, *d);
}

}  // namespace kavra
