#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace kavra {

// The process's one frame beat: a precise timer, a frame (16 ms) apart, that every animation
// steps on. Animations that each ran a timer of their own would each ask for a frame at their
// own moments, and the window would paint once for each of them; stepping in the same timer
// event, their repaints make one frame. It runs only while something follows it.
class FrameBeat : public QObject {
    Q_OBJECT
public:
    static constexpr int kMs = 16;

    // The running application's beat, made on first use as a child of the application object.
    static FrameBeat& instance();
    // Milliseconds on the monotonic clock the timers run on.
    static qint64 nowMs();

    // Calls `fn` on every beat until `context` is gone or leave(context) is called; a context
    // follows the beat at most once (following again replaces its call).
    void follow(QObject* context, std::function<void()> fn);
    void leave(QObject* context);

signals:
    void beat();

private:
    explicit FrameBeat(QObject* parent);
    void onTimeout();

    QTimer timer_;
};

}  // namespace kavra
