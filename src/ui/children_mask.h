#pragma once

#include <QObject>

class QWidget;

namespace kavra {

// Keeps a widget's mask at the union of its shown direct children, so that the widget's own
// empty area lets taps through to whatever lies under it. For a bar or panel laid over a
// board: only its items take taps, and the board answers between and around them. The mask
// follows the children as they move, resize, show and hide. Owned by the widget.
class ChildrenMask final : public QObject {
public:
    explicit ChildrenMask(QWidget& widget);

    // Sets the mask from the children as they stand now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget_;
};

}  // namespace kavra
