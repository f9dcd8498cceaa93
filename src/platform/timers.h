#pragma once

#include <QObject>
#include <QPointer>

class QTimer;
#include <functional>
#include <map>
#include <unordered_map>

namespace kavra {

using TimerId = quint64;

// Every delay and periodic timer of the application goes through this seam, so tests can
// run minutes of virtual time in microseconds. A timer is tied to an owner: when the owner
// is destroyed the timer never fires. A null owner means "lives as long as the Timers".
class Timers {
public:
    virtual ~Timers() = default;

    virtual TimerId after(int ms, QObject* owner, std::function<void()> fn) = 0;
    virtual TimerId every(int ms, QObject* owner, std::function<void()> fn) = 0;
    // Cancelling an unknown or already fired timer does nothing.
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;
};

// The real timers: one QTimer per request, parented to the owner so it dies with it. Periodic
// timers of a frame's length or shorter share one QTimer per interval, a beat: animations then
// step in the same timer event, their repaints merge into one frame, and two of them never make
// the window paint twice as often as either. Those of a frame, or of a whole number of frames up
// to kBeatFramesMax, step on the process's frame beat, so an animation that changes every third
// frame wakes the process every third frame, on the same frames as the others.
class QtTimers final : public QObject, public Timers {
    Q_OBJECT
public:
    explicit QtTimers(QObject* parent = nullptr);
    ~QtTimers() override;

    TimerId after(int ms, QObject* owner, std::function<void()> fn) override;
    TimerId every(int ms, QObject* owner, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

    // Periodic timers of this interval or shorter join a beat.
    static constexpr int kBeatMaxMs = 20;
    static constexpr int kBeatFramesMax = 8;

private:
    struct BeatMember {
        int ms = 0;
        bool owned = false;  // tied to an owner, which may be gone
        QPointer<QObject> owner;
        std::function<void()> fn;
    };

    TimerId start(int ms, bool repeat, QObject* owner, std::function<void()> fn);
    TimerId join(int ms, QObject* owner, std::function<void()> fn);
    // Whether a beat of this interval steps on the frame beat.
    static bool onFrames(int ms);
    void onBeat(int ms);

    TimerId next_ = 1;
    std::unordered_map<TimerId, QPointer<QObject>> timers_;
    std::map<TimerId, BeatMember> members_;  // in the order they joined
    std::unordered_map<int, QTimer*> beats_;
};

}  // namespace kavra
