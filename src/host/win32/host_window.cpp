/*
 * Hosts the engine's view inside a Win32 top-level window. onCreate passes a surface over that
 * window to startEngineInWindow and keeps the engine and controller it gets back. messageHandler
 * wraps each message in a short-lived Port, through which handleMessage can reach both. onDestroy
 * clears the two pointers, so a message that comes later finds null and skips the engine.
 */
#include "host/win32/host_window.h"

#include "host/win32/windows_engine.h"

#include <iostream>

namespace kavra::host {

class HostWindow::Surface final : public WindowSurface {
public:
    explicit Surface(Win32Window& window, HWND handle) : window_(window), handle_(handle) {}
    Size clientSize() const override {
        const RECT frame = window_.clientArea();
        return {static_cast<unsigned>(frame.right - frame.left),
                static_cast<unsigned>(frame.bottom - frame.top)};
    }
    void embedChild(NativeWindow child) override {
        window_.setChildContent(static_cast<HWND>(child));
    }
    void show() override { ShowWindow(handle_, SW_SHOWNORMAL); }

private:
    Win32Window& window_;
    HWND handle_;
};

// The base table plus the view controller and the engine's font reload.
class HostWindow::Port final : public Win32Window::BasePort {
public:
    Port(HostWindow& w, HWND hwnd) : BasePort(w, hwnd), host_(w) {}
    std::optional<std::intptr_t> offerToViewController(const Message& m) override {
        // Messages also arrive while the window is still being created, before onCreate has stored
        // a controller.
        if (!host_.controller_) return std::nullopt;
        return windowsEngine().handleTopLevelWindowMessage(host_.controller_, hwnd_, m.raw);
    }
    void reloadSystemFonts() override {
        if (host_.engine_) windowsEngine().reloadSystemFonts(host_.engine_);
    }

private:
    HostWindow& host_;
};

HostWindow::HostWindow(ProjectSettings project) : project_(std::move(project)) {}

HostWindow::~HostWindow() {
    // Runs here because, once the base destructor is running, a virtual call no longer reaches
    // this class's onDestroy.
    destroy();
}

bool HostWindow::onCreate() {
    if (!Win32Window::onCreate()) return false;
    // The next-frame callback shows the window through the surface, so it lives with the window.
    surface_ = std::make_unique<Surface>(*this, window_);
    const RunningEngine running =
        startEngineInWindow(windowsEngine(), project_, *surface_, windowsPlugins(), std::cerr);
    engine_ = running.engine;
    controller_ = running.controller;
    return controller_ != nullptr;
}

void HostWindow::onDestroy() {
    if (controller_) {
        // The controller owns the engine and frees it too, so engine_ is only cleared; calling
        // destroyEngine as well would delete it twice.
        windowsEngine().destroyViewController(controller_);
        controller_ = nullptr;
        engine_ = nullptr;
    }
    Win32Window::onDestroy();
}

LRESULT HostWindow::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Port port(*this, window);
    return handleMessage(port, toMessage(message, wparam, lparam));
}

}  // namespace kavra::host
