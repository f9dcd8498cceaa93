#pragma once

#include <QWidget>

namespace kavra {

struct AppContext;

// Raised by a game screen after a long idle time: shows for two seconds, then (only if it is
// still on screen) closes, replaces the game screen below it with the login screen and
// removes the stored user id. Screens further down stay.
class SessionExpired final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 2000;
    static constexpr const char* kTitle = "\u26A0 Session Expired \u26A0";
    static constexpr const char* kMessage = "Your session has expired.\nPlease come again!";

    explicit SessionExpired(AppContext& ctx, QWidget* parent = nullptr);

    // Opens it as a modal dialog (transparent backdrop, a tap outside does nothing).
    static SessionExpired* open(AppContext& ctx);

private:
    void expire();

    AppContext& ctx_;
};

}  // namespace kavra
