#include "platform/window_manager.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindowStateChangeEvent>

Q_LOGGING_CATEGORY(lcPlatformWindow, "kavra.platform", QtInfoMsg)

namespace kavra {

namespace {
// Every call reports a window that has gone (closed and deleted) instead of touching it.
bool windowGone(const QPointer<QWidget>& window, const char* call) {
    if (window) return false;
    qCDebug(lcPlatformWindow) << "window manager:" << call << "ignored; the window is gone";
    return true;
}
}  // namespace

QtWindowManager::QtWindowManager(QWidget* window, QObject* parent)
    : WindowManager(parent), window_(window) {}

bool QtWindowManager::ensureInitialized() {
    if (windowGone(window_, "ensureInitialized")) return false;
    // Calling this again is harmless: Qt keeps a filter object only once per watched object, so
    // signals are not doubled.
    window_->installEventFilter(this);
    return true;
}

bool QtWindowManager::applyOptions(const WindowOptions& options) {
    if (windowGone(window_, "applyOptions")) return false;
    Qt::WindowFlags flags = window_->windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, options.titleBarHidden);
    flags.setFlag(Qt::Tool, options.skipTaskbar);
    // Qt hides a widget when its window flags are set, so show() has to come after this call.
    window_->setWindowFlags(flags);
    QPalette pal = window_->palette();
    pal.setColor(QPalette::Window, options.background);
    window_->setPalette(pal);
    window_->setAutoFillBackground(true);
    if (options.fullScreen) window_->setWindowState(window_->windowState() | Qt::WindowFullScreen);
    return true;
}

bool QtWindowManager::setFullScreen(bool on) {
    if (windowGone(window_, "setFullScreen")) return false;
    Qt::WindowStates state = window_->windowState();
    state.setFlag(Qt::WindowFullScreen, on);
    // A window left minimized would stay out of sight although marked full screen. Leaving full
    // screen does not touch the minimized flag.
    if (on) state.setFlag(Qt::WindowMinimized, false);
    window_->setWindowState(state);
    return true;
}

bool QtWindowManager::isFullScreen() const {
    return window_ && window_->isFullScreen();
}

bool QtWindowManager::show() {
    if (windowGone(window_, "show")) return false;
    window_->show();
    return true;
}

bool QtWindowManager::focus() {
    if (windowGone(window_, "focus")) return false;
    window_->raise();
    window_->activateWindow();
    return true;
}

bool QtWindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const Qt::WindowStates before = change->oldState();
        // The widget already holds the new state when this event arrives, so comparing it with the
        // old one finds the flags that flipped. One event can emit two signals: going from
        // minimized to full screen gives enteredFullScreen, then restored.
        const Qt::WindowStates now = window_->windowState();
        if (before.testFlag(Qt::WindowFullScreen) && !now.testFlag(Qt::WindowFullScreen))
            emit leftFullScreen();
        if (!before.testFlag(Qt::WindowFullScreen) && now.testFlag(Qt::WindowFullScreen))
            emit enteredFullScreen();
        if (!before.testFlag(Qt::WindowMinimized) && now.testFlag(Qt::WindowMinimized))
            emit minimized();
        if (before.testFlag(Qt::WindowMinimized) && !now.testFlag(Qt::WindowMinimized))
            emit restored();
    }
    return WindowManager::eventFilter(watched, event);
}

}  // namespace kavra
