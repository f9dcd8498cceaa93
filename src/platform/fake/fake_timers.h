#pragma once

#include "platform/timers.h"

#include <map>
#include <optional>

namespace kavra {

// Virtual time for tests: nothing fires until advance() moves the clock past a deadline.
// Timers due at the same instant fire in the order they were started.
class FakeTimers final : public Timers {
public:
    TimerId after(int ms, QObject* owner, std::function<void()> fn) override;
    TimerId every(int ms, QObject* owner, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

    // Moves virtual time forward by ms, firing every timer that falls due on the way
    // (including timers started by the callbacks themselves).
    void advance(qint64 ms);
    qint64 now() const { return now_; }
    int pendingCount() const;
    // The virtual time at which the next live timer falls due, if any (lets a driver on the
    // wall clock sleep until then instead of polling).
    std::optional<qint64> nextDue() const;

private:
    struct Entry {
        qint64 due = 0;
        int interval = 0;
        bool repeat = false;
        bool hasOwner = false;
        QPointer<QObject> owner;
        std::function<void()> fn;
    };
    TimerId add(int ms, bool repeat, QObject* owner, std::function<void()> fn);
    bool alive(const Entry& e) const { return !e.hasOwner || e.owner; }

    qint64 now_ = 0;
    TimerId next_ = 1;
    std::map<TimerId, Entry> entries_;
};

}  // namespace kavra
