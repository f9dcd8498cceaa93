#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <optional>
#include <vector>

class QWidget;

namespace kavra {

enum class FocusDirection { Left, Right, Up, Down };

// The arrow key's direction, if it is one.
std::optional<FocusDirection> focusDirection(int key);

// Which of `places` an arrow moves to from `from`, in the geometry the player sees: the
// nearest place that lies in the arrow's direction, preferring places straight ahead over ones
// off to the side. Places well off to the side count only when nothing lies ahead; nothing
// when the arrow points off the edge.
std::optional<size_t> pickInDirection(const std::vector<QPointF>& places, size_t from,
                                      FocusDirection direction);

// A set of controls the arrow keys move between by where they are on the screen (the lobby's
// cards, a menu's entries, a chip tray). Keys that move nothing pass on to the screen.
class ArrowFocusGroup final : public QObject {
    Q_OBJECT
public:
    explicit ArrowFocusGroup(QObject* parent = nullptr);

    void add(QWidget* w);
    void clear();
    // The members that can take the focus now (shown and enabled), in the order added.
    std::vector<QWidget*> reachable() const;
    // Moves the focus from `from` in a direction; false when nothing lies there.
    bool move(QWidget* from, FocusDirection direction);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::vector<QPointer<QWidget>> members_;
};

}  // namespace kavra
