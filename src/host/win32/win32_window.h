#pragma once
// The base of the main window: a plain pop-up window at a DPI-scaled geometry whose messages go
// to the object that created it.

#include "host/core/host_core.h"

#include <windows.h>
#include <string>

namespace kavra::host {

class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window at origin and size (logical units) scaled to the DPI of the monitor
    // nearest the origin; false when the window or its content could not be created.
    bool create(const std::wstring& title, Point origin, Size size);
    void destroy();
    void setQuitOnClose(bool quit) { quitOnClose_ = quit; }

    HWND handle() const { return window_; }
    void setChildContent(HWND content);
    RECT clientArea() const;

protected:
    virtual LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool onCreate() { return true; }
    virtual void onDestroy() {}

    // The base table of messages as the host core's dispatcher drives it.
    class BasePort : public HostWindowPort {
    public:
        BasePort(Win32Window& window, HWND handle) : w_(window), hwnd_(handle) {}
        std::optional<std::intptr_t> offerToViewController(const Message&) override {
            return std::nullopt;
        }
        void reloadSystemFonts() override {}
        void forgetWindowHandle() override;
        void onDestroy() override;
        bool quitOnClose() const override;
        void postQuit(int code) override;
        void moveAndResize(const Rect& r) override;
        void fitChildToClient() override;
        void focusChild() override;
        void updateTitleBarTheme() override;
        std::intptr_t defaultHandling(const Message& m) override;

    protected:
        Win32Window& w_;
        HWND hwnd_;
    };

    HWND window_ = nullptr;
    HWND child_ = nullptr;
    bool quitOnClose_ = false;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static Win32Window* fromHandle(HWND window);
};

// The host core's view of a Win32 message.
Message toMessage(UINT message, WPARAM wparam, LPARAM lparam);

// Applies the title-bar theme from the user's "AppsUseLightTheme" value.
void updateTitleBarTheme(HWND window);

}  // namespace kavra::host
