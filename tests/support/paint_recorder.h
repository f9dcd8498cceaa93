#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <QRegion>

namespace kavra::test {

// Installed on a widget, keeps the rectangle (and the region) of every paint event it gets:
// what a frame repainted.
struct PaintRecorder : QObject {
    QList<QRect> rects;
    QList<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            rects << static_cast<QPaintEvent*>(e)->rect();
            regions << static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

}  // namespace kavra::test
