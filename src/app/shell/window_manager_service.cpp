#include "app/shell/window_manager_service.h"

#include "platform/timers.h"
#include "platform/window_manager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWindow, "kavra.window", QtInfoMsg)

namespace kavra {

namespace {
// One flag for the whole process, not one per object: a second service's initialize() returns
// false and connects nothing unless resetForTests() has run in between.
bool& initialized() {
    static bool flag = false;
    return flag;
}
}  // namespace

WindowManagerService::WindowManagerService(WindowManager& wm, Timers& timers, QObject* parent)
    : QObject(parent), wm_(wm), timers_(timers) {}

void WindowManagerService::resetForTests() {
    initialized() = false;
}

bool WindowManagerService::step(const char* name, bool ok) {
    if (!ok) {
        failed_ << QString::fromLatin1(name);
        qCWarning(lcWindow) << "window manager step failed, carrying on:" << name;
    }
    return ok;
}

bool WindowManagerService::initialize() {
    if (initialized()) return false;
    initialized() = true;
    step("ensureInitialized", wm_.ensureInitialized());
    connect(&wm_, &WindowManager::leftFullScreen, this,
            &WindowManagerService::onWindowLeaveFullScreen);
    connect(&wm_, &WindowManager::enteredFullScreen, this,
            &WindowManagerService::onWindowEnterFullScreen);
    connect(&wm_, &WindowManager::restored, this, &WindowManagerService::onWindowRestore);
    connect(&wm_, &WindowManager::minimized, this, &WindowManagerService::onWindowMinimize);
    step("applyOptions", wm_.applyOptions(WindowOptions{}));
    step("setFullScreen", wm_.setFullScreen(true));
    step("show", wm_.show());
    step("focus", wm_.focus());
    return true;
}

void WindowManagerService::onWindowLeaveFullScreen() {
    qCDebug(lcWindow) << "Kavra left fullscreen";
    timers_.after(kRefullscreenDelayMs, this, [this] {
        // The state is read when the delay is over, since the window may be full screen again by
        // then.
        if (!wm_.isFullScreen()) wm_.setFullScreen(true);
    });
}

void WindowManagerService::onWindowEnterFullScreen() {
    qCDebug(lcWindow) << "Kavra entered fullscreen";
}

void WindowManagerService::onWindowRestore() {
    qCDebug(lcWindow) << "Kavra window restored";
    timers_.after(kRefullscreenDelayMs, this, [this] {
        if (!wm_.isFullScreen()) wm_.setFullScreen(true);
        wm_.show();
        wm_.focus();
    });
}

void WindowManagerService::onWindowMinimize() {
    qCDebug(lcWindow) << "Kavra window minimized";
}

}  // namespace kavra
