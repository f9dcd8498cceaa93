#pragma once

#include "ui/anim/cubic_bezier.h"

#include <QtGlobal>

namespace kavra::anim {

// A motion that loops without end (a linear sweep of `loopSpan` radians every `loopMs`, which
// restarts from its start angle) until a stop, then runs out in `runOutMs` along `curve` to a
// target angle: whole turns (`runOutTurns`, signed) from where the stop caught it, plus the
// part of a turn that brings it to the target. A wheel and its ball are two of these.
struct LoopThenRunOut {
    int loopMs = 500;
    double loopSpan = 0;  // radians per loop; whole turns keep the restart seamless
    int runOutMs = 4000;
    double runOutTurns = 0;
    CubicBezier curve = kEaseOutQuartBezier;

    // The angle `ms` after the loop started at `from`.
    double looping(double from, qint64 ms) const;
    // Where a run-out from `from` ends for a target angle: from + turns + ((target - from)
    // modulo 2π, in [0, 2π)).
    double endAngle(double from, double target) const;
    // The angle `ms` after a run-out from `from` began.
    double runningOut(double from, double target, qint64 ms) const;
};

}  // namespace kavra::anim
