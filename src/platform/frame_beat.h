#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

namespace kavra {

// The process's one frame beat: a grid of moments a frame (16 ms) apart, that every animation
// steps on. Animations that each ran a timer of their own would each ask for a frame at their
// own moments, and the window would paint once for each of them; stepping in the same timer
// event, their repaints make one frame. The beat wakes only on the grid moments something is due
// at: a picture that changes ten times a second costs ten wake-ups, not sixty, and with nothing
// following it the beat rests.
class FrameBeat : public QObject {
    Q_OBJECT
public:
    static constexpr int kMs = 16;
    // A step due this little after a grid moment runs on it: a wake-up a millisecond late must
    // not push a follower that wants the next frame to the frame after.
    static constexpr int kSlackMs = 4;

    // A follower's step: called on the grid moment `now` (on the nowMs() clock), it answers when
    // it wants its next call.
    using Step = std::function<qint64(qint64 now)>;

    // The running application's beat, made on first use as a child of the application object.
    static FrameBeat& instance();
    // Milliseconds on the monotonic clock the timers run on.
    static qint64 nowMs();

    // Calls `step` on the first grid moment at or after `dueMs`, and then whenever the time it
    // answers comes, until `context` is gone or leave(context) is called. A context follows the
    // beat at most once (following again replaces its step).
    void follow(QObject* context, Step step, qint64 dueMs);
    void leave(QObject* context);

    // How many contexts follow the beat now, and how often it has woken so far.
    int followers() const { return int(followers_.size()); }
    quint64 wakeups() const { return wakeups_; }

private:
    struct Follower {
        Step step;
        qint64 due = 0;
        quint64 generation = 0;
        QMetaObject::Connection gone;
    };

    explicit FrameBeat(QObject* parent);
    void onTimeout();
    // Sets the timer for the earliest follower's grid moment.
    void schedule();

    QTimer timer_;
    std::map<QObject*, Follower> followers_;
    quint64 generation_ = 0;
    quint64 wakeups_ = 0;
    qint64 origin_ = 0;  // a moment of the grid
    bool stepping_ = false;
};

}  // namespace kavra
