#pragma once

#include <QtGlobal>

namespace kavra {

// Keeps the display from sleeping while the application runs. enable() may be called on
// every root build; only the first successful call takes effect.
class KeepAwake {
public:
    virtual ~KeepAwake() = default;
    virtual bool enable() = 0;
};

// Windows: SetThreadExecutionState. Linux: the freedesktop screensaver inhibit over D-Bus where
// a session bus offers it; otherwise a debug line and nothing else.
class SystemKeepAwake final : public KeepAwake {
public:
    ~SystemKeepAwake() override;
    bool enable() override;

private:
    bool enabled_ = false;
    quint32 cookie_ = 0;
    bool haveCookie_ = false;
};

}  // namespace kavra
