#include "ui/anim/spin_curves.h"

#include <algorithm>
#include <cmath>

namespace kavra::anim {

double easeOutQuart(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double u = 1.0 - t;
    return 1.0 - u * u * u * u;
}

// --- plain wheel -------------------------------------------------------------------------------

double PlainSpin::restAngle(int target) const {
    return static_cast<double>(target) / pockets * kTwoPi;
}

namespace {
// The start turn at whose end the middle phase begins: the first completion at or after the
// stop (a stop during the first turn still lets that turn complete).
qint64 middleStartMs(qint64 stopAtMs, int turnMs) {
    const qint64 turns = std::max<qint64>(1, (std::max<qint64>(0, stopAtMs) + turnMs - 1) / turnMs);
    return turns * turnMs;
}
}  // namespace

qint64 PlainSpin::restsAtMs(qint64 stopAtMs, int target) const {
    const qint64 middle = middleStartMs(stopAtMs, turnMs);
    const qint64 finish = middle + std::llround(static_cast<double>(target) / pockets * turnMs);
    return finish + finishTurnMs();
}

PlainSpin::State PlainSpin::at(qint64 elapsedMs, std::optional<qint64> stopAtMs, int target) const {
    State s;
    const qint64 t = std::max<qint64>(0, elapsedMs);
    const auto startTurn = [&] {
        s.phase = 0;
        s.value = static_cast<double>(t % turnMs) / turnMs;
        return s;
    };
    if (!stopAtMs || *stopAtMs > t) return startTurn();

    const qint64 middle = middleStartMs(*stopAtMs, turnMs);
    if (t < middle) return startTurn();
    const double share = static_cast<double>(target) / pockets;
    // The middle turn hands over to the finish once it reaches the pocket's share of a turn.
    const double middleValue = static_cast<double>(t - middle) / turnMs;
    if (middleValue < share) {
        s.phase = 1;
        s.value = middleValue;
        return s;
    }
    s.phase = 2;
    s.restAngle = restAngle(target);
    // The finish turn may run at its own pace: its progress counts from where the middle turn
    // reached the pocket's share.
    const double finishValue = (middleValue - share) * static_cast<double>(turnMs) / finishTurnMs();
    if (finishValue >= 1.0) {
        // The finish turn ends at a full turn, which looks the same as none.
        s.value = 0;
        s.atRest = true;
    } else {
        s.value = finishValue;
    }
    return s;
}

// --- ball wheel --------------------------------------------------------------------------------

int BallSpin::effectiveTarget(std::optional<qint64> stopAtMs, int target) const {
    return stopAtMs ? target : 0;
}

double BallSpin::endAngle(int effectiveTarget) const {
    return wholeTurnsAngle + static_cast<double>(effectiveTarget) / pockets * kTwoPi;
}

double BallSpin::angleAtSlowDownStart() const {
    // The free run moves in whole steps: the steps that fell due before it ended.
    return static_cast<double>(freeRunMs / stepMs) * stepAngle;
}

qint64 BallSpin::restsAtMs(std::optional<qint64> stopAtMs) const {
    const qint64 onTime = freeRunMs + slowDownMs;
    return late(stopAtMs) ? std::max(onTime, *stopAtMs + slowDownMs) : onTime;
}

double BallSpin::unstoppedAngle(qint64 elapsedMs) const {
    const qint64 t = std::max<qint64>(0, elapsedMs);
    if (t < freeRunMs) return static_cast<double>(t / stepMs) * stepAngle;
    const double from = angleAtSlowDownStart();
    const double to = endAngle(0);
    const double progress = std::min(1.0, static_cast<double>(t - freeRunMs) / slowDownMs);
    return from + (to - from) * easeOutQuart(progress);
}

double BallSpin::angle(qint64 elapsedMs, std::optional<qint64> stopAtMs, int target) const {
    const qint64 t = std::max<qint64>(0, elapsedMs);
    if (!late(stopAtMs)) {
        if (t < freeRunMs) return unstoppedAngle(t);
        const double from = angleAtSlowDownStart();
        const double to = endAngle(effectiveTarget(stopAtMs, target));
        const double progress = std::min(1.0, static_cast<double>(t - freeRunMs) / slowDownMs);
        return from + (to - from) * easeOutQuart(progress);
    }
    // Until the late stop the spin is what it was; from there a run-out of its own, forwards,
    // to the same pocket angle as an on-time stop (modulo whole turns).
    if (t < *stopAtMs) return unstoppedAngle(t);
    const double from = unstoppedAngle(*stopAtMs);
    const double pocket = endAngle(target);
    const double ahead = std::fmod(std::fmod(pocket - from, kTwoPi) + kTwoPi, kTwoPi);
    const double to = from + lateTurnsAngle + ahead;
    const double progress = std::min(1.0, static_cast<double>(t - *stopAtMs) / slowDownMs);
    return from + (to - from) * easeOutQuart(progress);
}

// --- turning stage -----------------------------------------------------------------------------

double EndlessTurn::angle(qint64 elapsedMs) const {
    const qint64 t = ((elapsedMs % periodMs) + periodMs) % periodMs;
    return static_cast<double>(t) / periodMs * radiansPerPeriod;
}

}  // namespace kavra::anim
