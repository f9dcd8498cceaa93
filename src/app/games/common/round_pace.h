#pragma once

#include "app/games/common/phase_ticks.h"
#include "platform/timers.h"

#include <QtGlobal>

class QObject;

namespace kavra::games {

// Keeps a table's ticks to the pace its rounds can have, whatever the live server sends. A round's
// phase table asks the REST server for things at given ticks (the result, the balance), once a
// round; so the live server would set the REST rate if it could start rounds, or send ticks, as
// fast as it liked: thousands of ticks a second once made a client send nearly two hundred
// requests a second. The pace drops what no round can bring, counted:
//
//   - a countdown that starts over (a tick earlier in the round than the last one taken) more
//     often than once every kShortestRoundMs, past a few (kRoundStartBurst) that may come at
//     once: a clock that jumps back now and then, a connection that comes back earlier in the
//     round, rounds delivered together after a stall;
//   - ticks past kTicksPerWindow within kWindowMs, repeats and all.
//
// Time is read through Timers, so a test's virtual time is the clock and ticks pushed back to
// back in one instant are as fast as ticks can come. What starts a new round is only ever the
// countdown starting over (or the first tick of a connection).
class RoundPace {
public:
    // The least time between two starts of the countdown. Every table's round counts its
    // betting down from 40 s or more to 1 before its result phase: over 40 ticks, 40 s at the
    // server's clock of a tick a second and 2 s at the fastest clock the suite runs a server on
    // (50 ms a tick). Half a second is far below both and holds a live server to two rounds a
    // second, and so to two of each round's requests.
    static constexpr int kShortestRoundMs = 500;
    // Starts that may come sooner, one more for every kShortestRoundMs that passes.
    static constexpr int kRoundStartBurst = 4;
    // Ticks taken in one window; the rest of the window's are dropped. Ten times the fastest
    // server clock the suite runs (twenty ticks a second) and two hundred times the real one;
    // and more than two whole rounds' ticks (at most 70 each) back to back.
    static constexpr int kTicksPerWindow = 200;
    static constexpr int kWindowMs = 1000;
    // At most one line about dropped ticks this often: a flood would otherwise write a line a
    // tick, and the count says how many went.
    static constexpr int kReportEveryMs = 10'000;

    enum class Verdict {
        Dropped,    // faster than a round allows: nothing of it is to be used
        SameRound,  // a later tick (or a repeat) of the round in play
        NewRound,   // the first tick seen, or the countdown started over
    };

    // Its timers are tied to `owner`.
    RoundPace(Timers& timers, QObject* owner) : timers_(timers), owner_(owner) {}
    RoundPace(const RoundPace&) = delete;
    RoundPace& operator=(const RoundPace&) = delete;

    Verdict admit(int seconds, int status);
    // Starts from nothing known (a new connection, a new session): the next tick begins a round.
    void forget();

    // Counts the rounds begun; the round in play is the last one.
    quint64 round() const { return round_; }
    // Ticks dropped since the start.
    qint64 dropped() const { return dropped_; }
    // Whether a drop that just happened is to be written down: true for the first one, then
    // once kReportEveryMs has passed since the last line.
    bool reportDue();

private:
    Verdict drop();
    void refill();

    Timers& timers_;
    QObject* owner_;
    bool seen_ = false;
    RoundPlace last_ = 0;
    quint64 round_ = 0;
    // The starts that may come now, and the timer that gives one back.
    int starts_ = kRoundStartBurst;
    TimerId refill_ = 0;
    // Runs while the current window lasts; `taken_` ticks were taken in it.
    TimerId window_ = 0;
    int taken_ = 0;
    qint64 dropped_ = 0;
    TimerId reported_ = 0;
};

}  // namespace kavra::games
