/*
 * Runs timers against a virtual clock that moves only inside advance(). Both start calls go
 * through add(), which files an entry with an absolute deadline under a rising id, and the map's
 * id order settles ties. An entry whose owner has been destroyed counts as dead in the queries at
 * once, but stays in the map until advance() scans past it or cancel() removes it.
 */
#include "platform/fake/fake_timers.h"

namespace kavra {

TimerId FakeTimers::after(int ms, QObject* owner, std::function<void()> fn) {
    return add(ms, false, owner, std::move(fn));
}

TimerId FakeTimers::every(int ms, QObject* owner, std::function<void()> fn) {
    return add(ms, true, owner, std::move(fn));
}

TimerId FakeTimers::add(int ms, bool repeat, QObject* owner, std::function<void()> fn) {
    const TimerId id = next_++;
    Entry e;
    e.interval = std::max(0, ms);
    // A zero-interval repeating timer would spin forever in advance(); treat it as 1 ms.
    if (repeat && e.interval == 0) e.interval = 1;
    e.due = now_ + e.interval;
    e.repeat = repeat;
    e.hasOwner = owner != nullptr;
    e.owner = owner;
    e.fn = std::move(fn);
    entries_.emplace(id, std::move(e));
    return id;
}

void FakeTimers::cancel(TimerId id) {
    entries_.erase(id);
}

bool FakeTimers::isActive(TimerId id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && alive(it->second);
}

int FakeTimers::pendingCount() const {
    int n = 0;
    for (const auto& [id, e] : entries_) n += alive(e) ? 1 : 0;
    return n;
}

std::optional<qint64> FakeTimers::nextDue() const {
    std::optional<qint64> due;
    for (const auto& [id, e] : entries_)
        if (alive(e) && (!due || e.due < *due)) due = e.due;
    return due;
}

void FakeTimers::advance(qint64 ms) {
    const qint64 target = now_ + std::max<qint64>(0, ms);
    for (;;) {
        // Earliest due entry; ties go to the lower id, which was started first.
        auto best = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (!alive(it->second)) {
                it = entries_.erase(it);
                continue;
            }
            if (it->second.due <= target &&
                (best == entries_.end() || it->second.due < best->second.due))
                best = it;
            ++it;
        }
        if (best == entries_.end()) break;
        // The clock stands at the deadline during the callback, so a timer started there counts
        // from that moment. With every(10) started at 0, advance(25) fires at 10 and 20, then
        // leaves the clock at 25.
        now_ = best->second.due;
        // The callback runs from a copy, after its entry is rescheduled or erased, so it may
        // cancel its own timer without destroying the function being run.
        std::function<void()> fn = best->second.fn;
        if (best->second.repeat)
            best->second.due += best->second.interval;
        else
            entries_.erase(best);
        fn();
    }
    now_ = target;
}

}  // namespace kavra
