#pragma once

#include <QtGlobal>
#include <optional>

// Wheel motions as pure functions of the time since a spin started. The wheel widgets sample
// them on a frame clock; tests sample them directly. Angles are in radians, clockwise when
// growing for a plain wheel; the ball wheel draws its ball turned by minus its angle.
namespace kavra::anim {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Quartic ease-out: fast at first, settling softly at 1.
double easeOutQuart(double t);

// A plain wheel that turns once per `turnMs` until a stop arrives, then runs out to the
// pocket: the turn in progress when the stop arrives completes; a middle turn carries the
// wheel from the top to the pocket (target / pockets of a turn); one more full turn follows,
// and the wheel rests with the pocket at the top.
struct PlainSpin {
    int turnMs = 2000;
    int pockets = 37;
    // How long the last full turn takes; 0 means one turnMs, like the others.
    int finishMs = 0;
    int finishTurnMs() const { return finishMs > 0 ? finishMs : turnMs; }

    struct State {
        int phase = 0;         // 0 start (looping), 1 middle, 2 finish (or at rest)
        double value = 0;      // the running phase's progress, 0..1
        double restAngle = 0;  // kept from the middle phase on
        bool atRest = false;   // the finish turn has completed
        double angle() const { return restAngle + value * kTwoPi; }
    };

    // `stopAtMs`: when the stop arrived (ms after the start), if it has; `target`: its pocket.
    State at(qint64 elapsedMs, std::optional<qint64> stopAtMs, int target) const;
    double angle(qint64 elapsedMs, std::optional<qint64> stopAtMs, int target) const {
        return at(elapsedMs, stopAtMs, target).angle();
    }
    // Where the wheel comes to rest for a pocket: target / pockets of a turn.
    double restAngle(int target) const;
    // When the wheel comes to rest, for a stop that arrived at `stopAtMs`.
    qint64 restsAtMs(qint64 stopAtMs, int target) const;
};

// A ball that runs free at a fixed step per frame for a while, then slows down over a
// quartic ease-out to a number of whole turns plus the pocket's angle. A stop that arrives
// once the slow-down has begun (or once the ball is at rest) comes late but is the result all
// the same: from where the ball is at that moment it runs out once more, over the slow-down's
// time and at least `lateTurnsAngle` further, to the pocket. The ball always rests on the
// result it was given; without one it rests on pocket 0.
struct BallSpin {
    int stepMs = 16;
    double stepAngle = kPi / 30;  // 6 degrees a step
    int freeRunMs = 5000;
    int slowDownMs = 4000;
    double wholeTurnsAngle = 10 * kPi;
    double lateTurnsAngle = 4 * kPi;
    int pockets = 37;

    // The pocket the ball comes to rest on: the stop's, once one has arrived; 0 without one.
    int effectiveTarget(std::optional<qint64> stopAtMs, int target) const;
    double endAngle(int effectiveTarget) const;
    double angleAtSlowDownStart() const;
    double angle(qint64 elapsedMs, std::optional<qint64> stopAtMs, int target) const;
    // When the ball rests: after its slow-down, or after the run-out of a late stop.
    qint64 restsAtMs(std::optional<qint64> stopAtMs = std::nullopt) const;

private:
    bool late(std::optional<qint64> stopAtMs) const { return stopAtMs && *stopAtMs >= freeRunMs; }
    // The spin as if no stop had come (it runs out to pocket 0).
    double unstoppedAngle(qint64 elapsedMs) const;
};

// The stage under the ball wheel turns without end: `turns` radians every `periodMs`.
struct EndlessTurn {
    qint64 periodMs = 1500 * 1000;
    double radiansPerPeriod = 170 * kPi;
    double angle(qint64 elapsedMs) const;
};

}  // namespace kavra::anim
