// The program on Windows: console and COM, the project from the "data" directory, the main
// window, and the message loop.
#include "host/core/host_core.h"
#include "host/win32/host_window.h"
#include "host/win32/windows_engine.h"

#include <io.h>
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>
#include <cstdio>
#include <iostream>

namespace {

using namespace kavra::host;

// A console for the output: the parent's when there is one; under a debugger without one, a new
// console that standard output and standard error then write to.
void setUpConsole() {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!IsDebuggerPresent() || !AllocConsole()) return;
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    windowsEngine().resyncOutputStreams();
}

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

class Win32Process final : public HostProcess {
public:
    void setUpConsole() override { ::setUpConsole(); }
    void initializeCom() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void uninitializeCom() override { CoUninitialize(); }
    std::filesystem::path executableDirectory() const override {
        std::wstring path(MAX_PATH, L'\0');
        DWORD n = 0;
        while ((n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
               path.size())
            path.resize(path.size() * 2);
        path.resize(n);
        return std::filesystem::path(path).parent_path();
    }
    std::vector<std::u16string> rawArguments() const override {
        // The system splits the command line; the host core converts and checks the pieces.
        std::vector<std::u16string> out;
        int count = 0;
        wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!argv) return out;
        for (int i = 0; i < count; ++i)
            out.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
        LocalFree(argv);
        return out;
    }
    bool createWindow(const ProjectSettings& project, std::string_view title, Point origin,
                      Size size) override {
        window_ = std::make_unique<HostWindow>(project);
        return window_->create(wide(title), origin, size);
    }
    void setQuitOnClose(bool quit) override { window_->setQuitOnClose(quit); }
    int runMessageLoop() override {
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return static_cast<int>(msg.wParam);
    }

private:
    std::unique_ptr<HostWindow> window_;
};

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    Win32Process process;
    return runHost(process, "app.so");
}
