#include "ui/children_mask.h"

#include <QChildEvent>
#include <QEvent>
#include <QRegion>
#include <QWidget>

namespace kavra {

ChildrenMask::ChildrenMask(QWidget& widget) : QObject(&widget), widget_(widget) {
    widget_.installEventFilter(this);
    for (QWidget* child : widget_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
    refresh();
}

void ChildrenMask::refresh() {
    QRegion items;
    for (QWidget* child : widget_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) items += child->geometry();
    // An empty mask means "no mask" to Qt: keep one pixel, so that the widget never takes the
    // taps of what lies under it.
    widget_.setMask(items.isEmpty() ? QRegion(0, 0, 1, 1) : items);
}

bool ChildrenMask::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            if (watched == &widget_) {
                auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
                if (child) child->installEventFilter(this);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest:
        case QEvent::ChildRemoved:
            refresh();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace kavra
