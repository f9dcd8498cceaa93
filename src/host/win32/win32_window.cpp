/*
 * Ties a native pop-up window to a C++ object and brings its messages to that object. create()
 * passes the object's pointer through CreateWindowW; windowProc stores it in the window's user
 * data at WM_NCCREATE and looks it up for later messages. messageHandler then translates each one
 * with toMessage and gives it to handleMessage, along with a BasePort that acts on the window. A
 * shared registrar counts window objects to decide when the window class can go.
 */
#include "host/win32/win32_window.h"

#include "host/win32/windows_engine.h"

#include <dwmapi.h>

namespace kavra::host {

namespace {

constexpr const wchar_t kWindowClassName[] = L"KAVRA_HOST_WINDOW";
constexpr int kAppIconResource = 101;
// The immersive dark-mode attribute of the desktop window manager.
constexpr DWORD kDwmUseImmersiveDarkMode = 20;
constexpr const wchar_t kThemeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

// Registered with the first window and unregistered when the last window object goes.
class WindowClassRegistrar {
public:
    static WindowClassRegistrar& instance() {
        static WindowClassRegistrar registrar;
        return registrar;
    }
    const wchar_t* name(WNDPROC proc) {
        // Only the first call registers. Until unregister() runs, later calls get the same name
        // and their proc is ignored.
        if (!registered_) {
            WNDCLASSW wc{};
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = kWindowClassName;
            wc.style = CS_HREDRAW | CS_VREDRAW;
            wc.hInstance = GetModuleHandle(nullptr);
            wc.hIcon = LoadIcon(wc.hInstance, MAKEINTRESOURCE(kAppIconResource));
            wc.lpfnWndProc = proc;
            RegisterClassW(&wc);
            registered_ = true;
        }
        return kWindowClassName;
    }
    void unregister() {
        UnregisterClassW(kWindowClassName, GetModuleHandle(nullptr));
        registered_ = false;
    }
    // Counts Win32Window objects, not native windows, so an object that has not called create()
    // also keeps the class registered.
    int windows = 0;

private:
    bool registered_ = false;
};

// Older systems lack it; newer ones scale the non-client area only when asked.
void enableNonClientDpiScaling(HWND window) {
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32) return;
    using EnableFn = BOOL(WINAPI*)(HWND);
    auto fn = reinterpret_cast<EnableFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (fn) fn(window);
    FreeLibrary(user32);
}

}  // namespace

void updateTitleBarTheme(HWND window) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    // A missing value, or one that is not a DWORD, fails here and becomes nullopt. If
    // darkTitleBarFor then gives no answer, the title bar stays as it is.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue,
                                        RRF_RT_REG_DWORD, nullptr, &value, &size);
    const auto dark = darkTitleBarFor(status == ERROR_SUCCESS ? std::optional<std::uint32_t>(value)
                                                              : std::nullopt);
    if (!dark) return;
    // The attribute is a four-byte BOOL; a one-byte bool would have the wrong size.
    const BOOL enable = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kDwmUseImmersiveDarkMode, &enable, sizeof(enable));
}

Message toMessage(UINT id, WPARAM wparam, LPARAM lparam) {
    Message m;
    // The untranslated values travel along so that defaultHandling can give them to DefWindowProc
    // unchanged.
    m.raw = RawMessage{id, static_cast<std::uintptr_t>(wparam), static_cast<std::intptr_t>(lparam)};
    switch (id) {
        case WM_DESTROY:
            m.kind = MessageKind::Destroy;
            break;
        case WM_DPICHANGED: {
            m.kind = MessageKind::DpiChanged;
            // For this message lparam points to the rectangle Windows suggests for the new DPI.
            // Its edges become origin and size: left 100, top 50, right 900, bottom 650 give
            // origin (100, 50) and size 800 by 600.
            const auto* r = reinterpret_cast<const RECT*>(lparam);
            m.suggested = Rect{{r->left, r->top},
                               {static_cast<unsigned>(r->right - r->left),
                                static_cast<unsigned>(r->bottom - r->top)}};
            break;
        }
        case WM_SIZE:
            m.kind = MessageKind::Size;
            break;
        case WM_ACTIVATE:
            m.kind = MessageKind::Activate;
            break;
        case WM_DWMCOLORIZATIONCOLORCHANGED:
            m.kind = MessageKind::ColorSchemeChanged;
            break;
        case WM_FONTCHANGE:
            m.kind = MessageKind::FontChange;
            break;
        default:
            m.kind = MessageKind::Other;
            break;
    }
    return m;
}

Win32Window::Win32Window() {
    ++WindowClassRegistrar::instance().windows;
}

Win32Window::~Win32Window() {
    // Comes before the count drops, because Windows will not unregister a class that still has a
    // window. Virtual calls made during destruction stop at this class, so a derived onDestroy is
    // not reached from here.
    destroy();
    if (--WindowClassRegistrar::instance().windows == 0)
        WindowClassRegistrar::instance().unregister();
}

bool Win32Window::create(const std::wstring& title, Point origin, Size size) {
    destroy();
    const wchar_t* className = WindowClassRegistrar::instance().name(&Win32Window::windowProc);

    const POINT target{origin.x, origin.y};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const Rect r = scaledGeometry(origin, size, windowsEngine().monitorDpi(monitor));

    // Without WS_VISIBLE the window starts hidden. The last argument comes back as lpCreateParams
    // in windowProc, which sets window_ before this call returns.
    HWND window = CreateWindowW(className, title.c_str(), WS_POPUP, r.origin.x, r.origin.y,
                                static_cast<int>(r.size.width), static_cast<int>(r.size.height),
                                nullptr, nullptr, GetModuleHandle(nullptr), this);
    if (!window) return false;
    updateTitleBarTheme(window);
    return onCreate();
}

void Win32Window::destroy() {
    // Runs even when there is no window, and create() passes through here too, so an override must
    // cope with repeated calls and with a null window_.
    onDestroy();
    if (window_) {
        // Sends WM_DESTROY before it returns, so windowProc and messageHandler are entered again
        // from inside this call.
        DestroyWindow(window_);
        window_ = nullptr;
    }
}

void Win32Window::setChildContent(HWND content) {
    child_ = content;
    // A view created as a top-level window becomes a proper child before it moves in.
    SetWindowLongPtr(content, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    SetParent(content, window_);
    const RECT frame = clientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               TRUE);
    SetFocus(child_);
}

RECT Win32Window::clientArea() const {
    RECT frame{};
    GetClientRect(window_, &frame);
    return frame;
}

void Win32Window::BasePort::forgetWindowHandle() {
    // With the handle cleared, a later destroy() does not call DestroyWindow on it again.
    w_.window_ = nullptr;
}
void Win32Window::BasePort::onDestroy() {
    w_.onDestroy();
}
bool Win32Window::BasePort::quitOnClose() const {
    return w_.quitOnClose_;
}
void Win32Window::BasePort::postQuit(int code) {
    PostQuitMessage(code);
}

void Win32Window::BasePort::moveAndResize(const Rect& r) {
    SetWindowPos(hwnd_, nullptr, r.origin.x, r.origin.y, static_cast<int>(r.size.width),
                 static_cast<int>(r.size.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::BasePort::fitChildToClient() {
    if (!w_.child_) return;
    const RECT frame = w_.clientArea();
    MoveWindow(w_.child_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               TRUE);
}

void Win32Window::BasePort::focusChild() {
    if (w_.child_) SetFocus(w_.child_);
}

void Win32Window::BasePort::updateTitleBarTheme() {
    kavra::host::updateTitleBarTheme(hwnd_);
}

std::intptr_t Win32Window::BasePort::defaultHandling(const Message& m) {
    // Uses the handle the message came with, since forgetWindowHandle may already have cleared
    // window_.
    return DefWindowProc(hwnd_, m.raw.id, m.raw.wparam, m.raw.lparam);
}

LRESULT Win32Window::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    BasePort port(*this, window);
    return handleMessage(port, toMessage(message, wparam, lparam));
}

Win32Window* Win32Window::fromHandle(HWND window) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Messages that arrive before this one find no stored pointer and get the default handling.
    // This one also goes on to DefWindowProc, whose result lets the creation continue.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCT*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->window_ = window;
    } else if (Win32Window* self = fromHandle(window)) {
        return self->messageHandler(window, message, wparam, lparam);
    }
    return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace kavra::host
