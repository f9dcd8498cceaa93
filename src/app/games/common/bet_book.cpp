/*
 * Holds one round's chips as a list, a running total and a state that decides whether the list may
 * change. Placing chips and taking them back goes through debit or credit, which move the total
 * and the shown balance by equal amounts in opposite directions. beginSubmission closes the book
 * to changes and markAccepted records the server's yes. returnAll, endRound and forget are the
 * ways back to Open, and they differ in whether the chips are credited.
 */
#include "app/games/common/bet_book.h"

#include <algorithm>

namespace kavra::games {

void BetBook::debit(qint64 amount) {
    total_ += amount;
    if (moveBalance_ && amount != 0) moveBalance_(-amount);
}

void BetBook::credit(qint64 amount) {
    total_ -= amount;
    // removeAll on a code with no entry and returnAll on an empty book arrive here with 0, and the
    // balance callback is then not called.
    if (moveBalance_ && amount != 0) moveBalance_(amount);
}

bool BetBook::add(int code, qint64 amount) {
    if (!isOpen()) return false;
    if (BetEntry* entry = findBet(bets_, code))
        entry->amount += amount;
    else
        bets_.push_back({code, amount});
    debit(amount);
    return true;
}

bool BetBook::append(const BetList& entries) {
    if (!isOpen()) return false;
    bets_.insert(bets_.end(), entries.begin(), entries.end());
    debit(totalOf(entries));
    return true;
}

bool BetBook::raise(size_t index, qint64 amount) {
    if (!isOpen() || index >= bets_.size()) return false;
    bets_[index].amount += amount;
    debit(amount);
    return true;
}

qint64 BetBook::removeAll(int code) {
    if (!isOpen()) return 0;
    qint64 removed = 0;
    std::erase_if(bets_, [code, &removed](const BetEntry& b) {
        if (b.gameId != code) return false;
        removed += b.amount;
        return true;
    });
    credit(removed);
    return removed;
}

qint64 BetBook::removeFirst(int code) {
    if (!isOpen()) return 0;
    auto it = std::find_if(bets_.begin(), bets_.end(),
                           [code](const BetEntry& b) { return b.gameId == code; });
    if (it == bets_.end()) return 0;
    // Read before the erase, which invalidates the iterator.
    const qint64 amount = it->amount;
    bets_.erase(it);
    credit(amount);
    return amount;
}

std::optional<BetEntry> BetBook::removeLast() {
    if (!isOpen() || bets_.empty()) return std::nullopt;
    const BetEntry last = bets_.back();
    bets_.pop_back();
    credit(last.amount);
    return last;
}

qint64 BetBook::clear() {
    if (!isOpen()) return 0;
    // returnAll has no state check of its own, so the guard above is what keeps clear() off chips
    // in flight or accepted.
    return returnAll();
}

std::optional<BetList> BetBook::beginSubmission(bool evenEmpty) {
    if (!isOpen() || (bets_.empty() && !evenEmpty)) return std::nullopt;
    state_ = State::Submitting;
    // The caller gets a copy; bets_ stays filled so that returnAll can still credit it.
    return bets_;
}

void BetBook::markAccepted() {
    if (state_ == State::Submitting) state_ = State::Accepted;
}

qint64 BetBook::returnAll() {
    // Summed before the list is emptied: entries of 50 and 20 give one credit of 70, not two.
    const qint64 sum = totalOf(bets_);
    bets_.clear();
    credit(sum);
    // What is left of the total after the credit is nothing: the entries were its sum.
    total_ = 0;
    state_ = State::Open;
    return sum;
}

qint64 BetBook::endRound() {
    switch (state_) {
        case State::Open:
            return returnAll();
        case State::Accepted:
            // The server holds them and settles them with the result.
            bets_.clear();
            total_ = 0;
            state_ = State::Open;
            return 0;
        case State::Submitting:
            // Its answer (or the request's time-out) decides; it comes within seconds.
            return 0;
    }
    return 0;
}

void BetBook::forget() {
    bets_.clear();
    total_ = 0;
    state_ = State::Open;
}

}  // namespace kavra::games
