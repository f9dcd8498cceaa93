#pragma once

#include <QObject>
#include <QStringList>

namespace kavra {

class WindowManager;
class Timers;

// Makes the window full screen at start and keeps it so: leaving full screen (by any means)
// is undone about 100 ms later, and a restored window comes back full screen with the focus.
class WindowManagerService : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefullscreenDelayMs = 100;

    WindowManagerService(WindowManager& wm, Timers& timers, QObject* parent = nullptr);

    // Runs at most once per process. A step that fails is noted and skipped, so the window
    // still comes up; failedSteps() tells which ones failed.
    bool initialize();
    const QStringList& failedSteps() const { return failed_; }

    void onWindowLeaveFullScreen();
    void onWindowEnterFullScreen();
    void onWindowRestore();
    void onWindowMinimize();

    static void resetForTests();

private:
    bool step(const char* name, bool ok);

    WindowManager& wm_;
    Timers& timers_;
    QStringList failed_;
};

}  // namespace kavra
