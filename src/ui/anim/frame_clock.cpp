/*
 * Hands out clocks sharing one timer, which starts at the first reading, not at creation.
 */
#include "ui/anim/frame_clock.h"

#include <QElapsedTimer>

namespace kavra::anim {

Clock steadyClock() {
    return [] {
        static QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return timer.elapsed();
    };
}

}  // namespace kavra::anim
