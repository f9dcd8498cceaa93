#include "app/games/common/table_keys.h"

#include "ui/keyboard_focus.h"

#include <QKeyEvent>
#include <QWidget>

namespace kavra::games {

namespace {
constexpr int kChipKeys = 8;  // 1 to 8: the trays hold eight chips
}

bool tappableNow(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled() && w->window() && w->window()->isVisible();
}

TableKeys::TableKeys(QWidget* screen, Chips chips)
    : QObject(screen), screen_(screen), chips_(std::move(chips)) {
    screen->installEventFilter(this);
}

void TableKeys::addButton(int key, std::function<QWidget*()> control) {
    buttons_[key] = std::move(control);
}

bool TableKeys::press(int key) {
    const int count = chips_.count ? chips_.count() : 0;
    if (key >= Qt::Key_1 && key < Qt::Key_1 + kChipKeys) {
        const int index = key - Qt::Key_1;
        if (index >= count || !chips_.pick) return false;
        chips_.pick(index);
        return true;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        if (count <= 0 || !chips_.pick) return false;
        const int at = chips_.selected ? chips_.selected() : -1;
        const int step = key == Qt::Key_PageDown ? 1 : -1;
        // From no chip, Page Down starts at the first and Page Up at the last; the ends stop.
        const int to = at < 0 ? (step > 0 ? 0 : count - 1) : at + step;
        if (to < 0 || to >= count) return false;
        chips_.pick(to);
        return true;
    }
    const auto it = buttons_.find(key);
    if (it == buttons_.end()) return false;
    QWidget* control = it->second ? it->second() : nullptr;
    if (!tappableNow(control)) return false;
    KeyboardFocus::tap(control);
    return true;
}

bool TableKeys::eventFilter(QObject* o, QEvent* e) {
    if (o != screen_ || e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    // Consumed even when it does nothing now, so that a table's key never falls through to
    // another meaning.
    const bool known = (key->key() >= Qt::Key_1 && key->key() < Qt::Key_1 + kChipKeys) ||
                       key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                       buttons_.count(key->key()) > 0;
    if (!known) return false;
    press(key->key());
    return true;
}

}  // namespace kavra::games
