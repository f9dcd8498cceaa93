#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

class QWidget;

namespace kavra::games {

// The keys of a table, on top of what its focused control takes (the board's arrows, Enter,
// Space): 1 to 8 pick the chip tray's chips in order, Page Up and Page Down the previous and
// next chip, and letters press the table's buttons. Every key taps the very control a pointer
// would tap, and only while that control is on the screen, so the table's own rules, refusals,
// messages and captions follow, and a key never does what a tap could not do at that moment.
class TableKeys final : public QObject {
    Q_OBJECT
public:
    struct Chips {
        std::function<int()> count;
        // The index of the chip chosen now, or -1.
        std::function<int()> selected;
        // Picks chip `index` as a tap on it does.
        std::function<void(int index)> pick;
    };

    // Listens to the keys that reach `screen` (those its focused control left alone).
    TableKeys(QWidget* screen, Chips chips);

    // The control key `key` taps (asked each time: a table makes some of its buttons anew).
    void addButton(int key, std::function<QWidget*()> control);

    // What a key does; false when the table has nothing for it now.
    bool press(int key);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<QWidget> screen_;
    Chips chips_;
    std::map<int, std::function<QWidget*()>> buttons_;
};

// Whether a control can be tapped now: on the screen and enabled.
bool tappableNow(const QWidget* w);

}  // namespace kavra::games
