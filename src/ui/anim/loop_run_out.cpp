/*
 * Computes angles purely from elapsed time, without stored state.
 */
#include "ui/anim/loop_run_out.h"

#include "ui/anim/spin_curves.h"

#include <cmath>

namespace kavra::anim {

double LoopThenRunOut::looping(double from, qint64 ms) const {
    if (loopMs <= 0) return from;
    // The second modulo handles negative times: with loopMs 500, -100 gives 400.
    const qint64 within = ((ms % loopMs) + loopMs) % loopMs;
    return from + loopSpan * static_cast<double>(within) / loopMs;
}

double LoopThenRunOut::endAngle(double from, double target) const {
    double m = std::fmod(target - from, kTwoPi);
    // fmod keeps the dividend's sign; this makes the remainder a forward turn.
    if (m < 0) m += kTwoPi;
    return from + runOutTurns + m;
}

double LoopThenRunOut::runningOut(double from, double target, qint64 ms) const {
    const double t = runOutMs <= 0 ? 1.0 : static_cast<double>(ms) / runOutMs;
    return from + (endAngle(from, target) - from) * curve(t);
}

}  // namespace kavra::anim
