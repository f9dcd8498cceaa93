#include "platform/timers.h"

#include "platform/frame_beat.h"

#include <QCoreApplication>

#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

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

bool QtTimers::onFrames(int ms) {
    return ms > 0 && ms % FrameBeat::kMs == 0 && ms <= kBeatFramesMax * FrameBeat::kMs &&
           QCoreApplication::instance() != nullptr;
}

TimerId QtTimers::every(int ms, QObject* owner, std::function<void()> fn) {
    if (ms > 0 && (ms <= kBeatMaxMs || onFrames(ms))) return join(ms, owner, std::move(fn));
    return start(ms, true, owner, std::move(fn));
}

TimerId QtTimers::join(int ms, QObject* owner, std::function<void()> fn) {
    const TimerId id = next_++;
    members_.emplace(id, BeatMember{ms, owner != nullptr, owner, std::move(fn)});
    QTimer*& beat = beats_[ms];
    if (!beat) {
        beat = new QTimer(this);
        beat->setInterval(ms);
        beat->setTimerType(Qt::PreciseTimer);
        QObject::connect(beat, &QTimer::timeout, this, [this, ms] { onBeat(ms); });
    }
    // A frame's interval steps on the process's frame beat, with the animations that do not go
    // through these timers (the animated pictures); the QTimer then only stands for it.
    if (onFrames(ms)) {
        // Following again replaces, never doubles; these timers want every ms / kMs-th frame.
        FrameBeat::instance().follow(
            beat,
            [this, ms](qint64 now) {
                onBeat(ms);
                return now + ms;
            },
            FrameBeat::nowMs() + ms);
    } else if (!beat->isActive()) {
        beat->start();
    }
    return id;
}

void QtTimers::onBeat(int ms) {
    // A callback may cancel or start timers, its own among them: walk a list of the ids, and
    // run a copy of each callback.
    std::vector<TimerId> due;
    for (const auto& [id, m] : members_)
        if (m.ms == ms) due.push_back(id);
    for (const TimerId id : due) {
        auto it = members_.find(id);
        if (it == members_.end()) continue;
        if (it->second.owned && !it->second.owner) {
            members_.erase(it);
            continue;
        }
        const auto fn = it->second.fn;
        fn();
    }
    const bool anyLeft = std::any_of(members_.begin(), members_.end(), [ms](const auto& e) {
        return e.second.ms == ms && (!e.second.owned || e.second.owner);
    });
    if (!anyLeft) {
        beats_[ms]->stop();
        if (onFrames(ms)) FrameBeat::instance().leave(beats_[ms]);
    }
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
    if (members_.erase(id) > 0) return;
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
    if (auto m = members_.find(id); m != members_.end()) return !m->second.owned || m->second.owner;
    auto it = timers_.find(id);
    return it != timers_.end() && it->second;
}

}  // namespace kavra
