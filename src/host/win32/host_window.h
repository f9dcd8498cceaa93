#pragma once
// The main window: runs the engine's view as its child content.

#include "host/win32/win32_window.h"

#include <memory>

namespace kavra::host {

class HostWindow final : public Win32Window {
public:
    explicit HostWindow(ProjectSettings project);
    ~HostWindow() override;

protected:
    LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool onCreate() override;
    void onDestroy() override;

private:
    class Port;
    class Surface;
    std::unique_ptr<Surface> surface_;
    ProjectSettings project_;
    EngineRef engine_ = nullptr;
    ViewControllerRef controller_ = nullptr;
};

}  // namespace kavra::host
