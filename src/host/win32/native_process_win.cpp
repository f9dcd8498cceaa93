// The program's system-specific steps on Windows: the console, COM for the UI thread, the
// command line as the system splits it, and the title bar's dark or light theme.
#include "host/core/host_core.h"
#include "host/native_process.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

// <windows.h> first: the other system headers build on its types.
#include <windows.h>

#include <dwmapi.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>
#include <cstdio>
#include <iostream>
#include <memory>

namespace kavra::host::native {

namespace {

// The immersive dark-mode attribute of the desktop window manager.
constexpr DWORD kDwmUseImmersiveDarkMode = 20;
constexpr const wchar_t kThemeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

void updateTitleBarTheme(HWND window) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue,
                                        RRF_RT_REG_DWORD, nullptr, &value, &size);
    const auto dark = darkTitleBarFor(status == ERROR_SUCCESS ? std::optional<std::uint32_t>(value)
                                                              : std::nullopt);
    if (!dark) return;
    const BOOL enable = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kDwmUseImmersiveDarkMode, &enable, sizeof(enable));
}

// Only the messages the host itself acts on: the window system's own (size, activation, DPI,
// destruction) belong to the engine's window, which handles them.
MessageKind kindOf(UINT id) {
    switch (id) {
        case WM_DWMCOLORIZATIONCOLORCHANGED:
            return MessageKind::ColorSchemeChanged;
        case WM_FONTCHANGE:
            return MessageKind::FontChange;
        default:
            return MessageKind::Other;
    }
}

// The host's message order for the main window, with the engine's window underneath: the view
// has no top-level handler of its own, and whatever the host does not take goes on to it.
class WindowPort final : public HostWindowPort {
public:
    WindowPort(HWND window, const std::function<void()>& reloadFonts)
        : window_(window), reloadFonts_(reloadFonts) {}
    std::optional<std::intptr_t> offerToViewController(const Message&) override {
        return std::nullopt;
    }
    void reloadSystemFonts() override {
        if (reloadFonts_) reloadFonts_();
    }
    void forgetWindowHandle() override {}
    void onDestroy() override {}
    bool quitOnClose() const override { return false; }
    void postQuit(int) override {}
    void moveAndResize(const Rect&) override {}
    void fitChildToClient() override {}
    void focusChild() override {}
    void updateTitleBarTheme() override { native::updateTitleBarTheme(window_); }
    std::intptr_t defaultHandling(const Message&) override { return 0; }

private:
    HWND window_;
    const std::function<void()>& reloadFonts_;
};

class SystemLookFilter final : public QAbstractNativeEventFilter {
public:
    SystemLookFilter(QWidget& window, std::function<void()> reloadFonts)
        : window_(&window), reloadFonts_(std::move(reloadFonts)) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG" || !window_) return false;
        const MSG* msg = static_cast<const MSG*>(message);
        const HWND window = reinterpret_cast<HWND>(window_->winId());
        if (msg->hwnd != window) return false;
        Message m;
        m.kind = kindOf(msg->message);
        if (m.kind == MessageKind::Other) return false;
        m.raw = RawMessage{msg->message, static_cast<std::uintptr_t>(msg->wParam),
                           static_cast<std::intptr_t>(msg->lParam)};
        WindowPort port(window, reloadFonts_);
        handleMessage(port, m);
        // The engine's window sees the message too.
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> reloadFonts_;
};

}  // namespace

void setUpConsole(EmbeddingApi& engine) {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!IsDebuggerPresent() || !AllocConsole()) return;
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    engine.resyncOutputStreams();
}

void initializeCom() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void uninitializeCom() {
    CoUninitialize();
}

std::vector<std::u16string> rawArguments() {
    std::vector<std::u16string> out;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return out;
    for (int i = 0; i < count; ++i) out.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    LocalFree(argv);
    return out;
}

std::unique_ptr<QAbstractNativeEventFilter> followSystemLook(QWidget& window,
                                                             std::function<void()> reloadFonts) {
    updateTitleBarTheme(reinterpret_cast<HWND>(window.winId()));
    // Removed from the application again when it goes.
    auto filter = std::make_unique<SystemLookFilter>(window, std::move(reloadFonts));
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
    return filter;
}

}  // namespace kavra::host::native
