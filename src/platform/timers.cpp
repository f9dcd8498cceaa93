#include "platform/timers.h"

#include <QTimer>
#include <utility>

namespace kavra {

QtTimers::QtTimers(QObject* parent) : QObject(parent) {}

QtTimers::~QtTimers() {
    // Deleting a timer emits `destroyed`, whose handler erases from `timers_`; take the map
    // out first so the loop never walks a container that shrinks under it.
    auto pending = std::exchange(timers_, {});
    for (auto& [id, timer] : pending) delete timer.data();
}

TimerId QtTimers::after(int ms, QObject* owner, std::function<void()> fn) {
    return start(ms, false, owner, std::move(fn));
}

TimerId QtTimers::every(int ms, QObject* owner, std::function<void()> fn) {
    return start(ms, true, owner, std::move(fn));
}

TimerId QtTimers::start(int ms, bool repeat, QObject* owner, std::function<void()> fn) {
    const TimerId id = next_++;
    auto* timer = new QTimer(owner ? owner : this);
    timer->setSingleShot(!repeat);
    timer->setInterval(std::max(0, ms));
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeat, timer, fn = std::move(fn)] {
        if (!repeat) {
            timers_.erase(id);
            timer->deleteLater();
        }
        fn();
    });
    timers_.emplace(id, timer);
    timer->start();
    // Drop the bookkeeping entry when the owner takes the timer down with it.
    QObject::connect(timer, &QObject::destroyed, this, [this, id] { timers_.erase(id); });
    return id;
}

void QtTimers::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    QPointer<QObject> timer = it->second;
    timers_.erase(it);
    if (timer) {
        static_cast<QTimer*>(timer.data())->stop();
        timer->deleteLater();
    }
}

bool QtTimers::isActive(TimerId id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second;
}

}  // namespace kavra
