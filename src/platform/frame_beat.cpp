#include "platform/frame_beat.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <vector>

namespace kavra {

FrameBeat& FrameBeat::instance() {
    static QPointer<FrameBeat> beat;
    if (!beat) beat = new FrameBeat(QCoreApplication::instance());
    return *beat;
}

qint64 FrameBeat::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FrameBeat::FrameBeat(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameBeat::onTimeout);
}

void FrameBeat::follow(QObject* context, Step step, qint64 dueMs) {
    if (followers_.empty() && !timer_.isActive()) origin_ = nowMs();
    Follower& f = followers_[context];
    if (!f.gone)
        f.gone = connect(context, &QObject::destroyed, this,
                         [this, context] { followers_.erase(context); });
    f.step = std::move(step);
    f.due = dueMs;
    f.generation = ++generation_;
    if (!stepping_) schedule();
}

void FrameBeat::leave(QObject* context) {
    const auto it = followers_.find(context);
    if (it == followers_.end()) return;
    disconnect(it->second.gone);
    followers_.erase(it);
    if (!stepping_) schedule();
}

void FrameBeat::onTimeout() {
    ++wakeups_;
    const qint64 now = nowMs();
    // The steps are told the grid moment of this wake-up, not the clock: a follower that asks
    // for the next frame then lands on the next grid moment however late this wake-up came.
    const qint64 beat = origin_ + (now + kSlackMs - origin_) / kMs * kMs;
    std::vector<std::pair<QObject*, quint64>> due;
    for (const auto& [context, f] : followers_)
        if (f.due <= now + kSlackMs) due.emplace_back(context, f.generation);
    // A step may start, replace or end any follower, its own among them: each is looked up again
    // and runs only as it was when the beat came.
    stepping_ = true;
    for (const auto& [context, generation] : due) {
        auto it = followers_.find(context);
        if (it == followers_.end() || it->second.generation != generation) continue;
        const Step step = it->second.step;
        const qint64 next = step(beat);
        it = followers_.find(context);
        if (it != followers_.end() && it->second.generation == generation) it->second.due = next;
    }
    stepping_ = false;
    schedule();
}

void FrameBeat::schedule() {
    if (followers_.empty()) {
        timer_.stop();
        return;
    }
    qint64 earliest = followers_.begin()->second.due;
    for (const auto& [context, f] : followers_) earliest = std::min(earliest, f.due);
    const qint64 now = nowMs();
    // The first grid moment at or after the earliest due time (less the slack), and after now.
    const qint64 from = std::max(earliest - kSlackMs, now + 1) - origin_;
    const qint64 at = origin_ + (from + kMs - 1) / kMs * kMs;
    timer_.start(int(std::clamp<qint64>(at - now, 0, 24 * 3600 * 1000)));
}

}  // namespace kavra
