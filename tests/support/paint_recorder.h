#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

namespace kavra::test {

// Installed on a widget, keeps the rectangle of every paint event it gets: what a frame
// repainted.
struct PaintRecorder : QObject {
    QList<QRect> rects;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) rects << static_cast<QPaintEvent*>(e)->rect();
        return false;
    }
};

}  // namespace kavra::test
