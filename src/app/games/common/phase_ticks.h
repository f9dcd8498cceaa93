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

// Where a tick lies in its round. Ticks count down within a phase and the phases follow each
// other (1 betting, 2 result), so a later tick of the same round has a larger place, and a step
// to a smaller one went round the end into the next round. Counted in 64 bits: the phase is
// whatever integer the server sent, and a product past int would be undefined.
using RoundPlace = long long;
constexpr RoundPlace roundPlace(int seconds, int status) {
    return static_cast<RoundPlace>(status) * 100000 - seconds;
}

}  // namespace kavra
