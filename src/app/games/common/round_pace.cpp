#include "app/games/common/round_pace.h"

#include <utility>

namespace kavra::games {

RoundPace::Verdict RoundPace::admit(int seconds, int status) {
    if (!timers_.isActive(window_)) {
        window_ = timers_.after(kWindowMs, owner_, [] {});
        taken_ = 0;
    }
    if (taken_ >= kTicksPerWindow) return drop();
    const RoundPlace place = roundPlace(seconds, status);
    Verdict verdict = Verdict::SameRound;
    if (!seen_) {
        // Joined somewhere in a round: it is not timed, since it may have begun long ago.
        verdict = Verdict::NewRound;
    } else if (place < last_) {
        if (starts_ == 0) return drop();
        --starts_;
        if (!timers_.isActive(refill_)) refill();
        verdict = Verdict::NewRound;
    }
    if (verdict == Verdict::NewRound) ++round_;
    seen_ = true;
    last_ = place;
    ++taken_;
    return verdict;
}

RoundPace::Verdict RoundPace::drop() {
    ++dropped_;
    return Verdict::Dropped;
}

bool RoundPace::reportDue() {
    if (timers_.isActive(reported_)) return false;
    reported_ = timers_.after(kReportEveryMs, owner_, [] {});
    return true;
}

void RoundPace::refill() {
    // Tied to the owner, which owns the pace: it never runs after the pace is gone.
    refill_ = timers_.after(kShortestRoundMs, owner_, [this] {
        refill_ = 0;
        if (++starts_ < kRoundStartBurst) refill();
    });
}

void RoundPace::forget() {
    timers_.cancel(std::exchange(refill_, 0));
    starts_ = kRoundStartBurst;
    timers_.cancel(std::exchange(window_, 0));
    taken_ = 0;
    seen_ = false;
}

}  // namespace kavra::games
