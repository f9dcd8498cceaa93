#pragma once

namespace kavra {

// A (seconds, phase) pair of a timer tick: where a row of a round's phase table fires. Each
// table keeps its rows' ticks as data (its *PhaseTicks), so the seconds a round turns on are
// read in one place and a test can walk them.
struct TickPair {
    int seconds = 0;
    int status = 0;
    constexpr bool matches(int s, int st) const { return seconds == s && status == st; }
};

}  // namespace kavra
