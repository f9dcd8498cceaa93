#pragma once

#include "app/games/common/bet_entry.h"
#include "app/games/common/phase_ticks.h"

#include <QString>
#include <functional>
#include <optional>

namespace kavra::games {

// How a submission of a round's chips ended, as a table's bet view model reports it to its
// round controller: the server took them, the server refused them (with its message when it
// gave one as text), or no answer came (a transport, HTTP or format failure, or no session).
enum class SubmitOutcome { Accepted, Refused, Failed };
using OnSubmitted =
    std::function<void(SubmitOutcome outcome, const std::optional<QString>& message)>;

// What a table shows when chips go back without being played (refused, failed, or the round's
// submission point passed without them), unless the server's own message says why.
inline constexpr const char* kChipsReturnedNotice = "Bets not placed. Your chips are back.";

// Follows a table's ticks to tell when a point of the round (its submission, its end) went by
// without its own tick being seen (the tick was lost, or the channel was down over it). Ticks count
// down within a phase and the phases follow each other (1 betting, 2 result), so each tick has a
// place in the round; a step from before the point to after it, or round the end into the next
// round, crossed it. Landing on it is the submission itself, not a miss.
class SubmissionWatch {
public:
    SubmissionWatch(int atSeconds, int atStatus) : at_(roundPlace(atSeconds, atStatus)) {}

    // Takes the next tick; true when the step to it crossed the point unseen.
    bool passedUnseen(int seconds, int status) {
        if (status <= 0) return false;
        const RoundPlace now = roundPlace(seconds, status);
        const bool crossed = seen_ && last_ < at_ && (now > at_ || now < last_);
        last_ = now;
        seen_ = true;
        return crossed;
    }
    // Forgets the ticks seen (a new session starts from nothing known).
    void reset() { seen_ = false; }

private:
    RoundPlace at_;
    RoundPlace last_ = 0;
    bool seen_ = false;
};

// The chips a player has on a table for one round, their total and what they did to the shown
// balance, with one policy for the round's submission that every table follows:
//
//   open        chips may be placed, taken back and cleared; each moves the shown balance;
//   submitting  one request is in flight: no second one starts, no chip is placed or taken
//               back, so what the server decides on is exactly what the table shows;
//   accepted    the server holds the chips: they stay on show, and nothing takes them back or
//               credits them until the round is over.
//
// A submission that the server refuses or that fails gives every chip back and undoes its
// debit (returnAll), as does a round whose submission point passes without one. A table can
// thus never show a chip that is not in play, nor a balance the server does not hold.
//
// The rules of where a chip may go (limits, smallest chips, phases) are each table's own; the
// book only keeps the chips and the state, and moves the balance through `moveBalance`
// (negative: a debit).
class BetBook {
public:
    enum class State { Open, Submitting, Accepted };

    explicit BetBook(std::function<void(qint64 delta)> moveBalance)
        : moveBalance_(std::move(moveBalance)) {}

    const BetList& bets() const { return bets_; }
    qint64 total() const { return total_; }
    bool empty() const { return bets_.empty(); }
    State state() const { return state_; }
    bool isOpen() const { return state_ == State::Open; }
    bool inFlight() const { return state_ == State::Submitting; }
    bool accepted() const { return state_ == State::Accepted; }
    // Chips placed and not yet sent in this round.
    bool holdsUnsent() const { return state_ == State::Open && !bets_.empty(); }

    // --- changes while open; each does nothing (and returns false) otherwise -------------------
    // Adds `amount` to the first entry on `code`, or appends a new one.
    bool add(int code, qint64 amount);
    // Appends entries as they are (a repeat of an earlier round may hold a code twice).
    bool append(const BetList& entries);
    // Raises the entry at `index` by `amount` (doubling).
    bool raise(size_t index, qint64 amount);
    // Takes back every entry on `code`; what was credited.
    qint64 removeAll(int code);
    // Takes back the first entry on `code`; what was credited.
    qint64 removeFirst(int code);
    // Takes back the entry placed last; nothing when the book is empty.
    std::optional<BetEntry> removeLast();
    // Takes back every chip; what was credited.
    qint64 clear();

    // --- the submission ------------------------------------------------------------------------
    // Starts one: the list to send, or nothing while one is in flight, after acceptance, or
    // with nothing on the table unless `evenEmpty`.
    std::optional<BetList> beginSubmission(bool evenEmpty = false);
    // The server took the list that is in flight.
    void markAccepted();
    // The request in flight was refused or failed, or the round passed its submission point
    // without one: every chip goes back and its debit is undone. What was credited.
    qint64 returnAll();

    // --- the round's end -----------------------------------------------------------------------
    // The table is cleared for the next round: accepted chips are the server's now and simply
    // leave the table; chips that were never sent go back to the balance; chips in flight wait
    // for their answer. What was credited.
    qint64 endRound();
    // The player's session ended: everything goes, and nothing is credited (the balance that
    // showed the chips is no one's any more).
    void forget();

private:
    void debit(qint64 amount);
    void credit(qint64 amount);

    std::function<void(qint64)> moveBalance_;
    BetList bets_;
    qint64 total_ = 0;
    State state_ = State::Open;
};

}  // namespace kavra::games
