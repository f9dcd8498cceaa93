#pragma once

#include <QWidget>
#include <functional>

namespace kavra {

struct AppContext;

// The login screen's exit confirmation: "Are you sure You want to\nexit the Game?" with Yes
// (the caller's action, which ends the application) and No (closes the dialog).
class LoginExitDialog final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kMessage = "Are you sure You want to\nexit the Game?";

    LoginExitDialog(AppContext& ctx, std::function<void()> onYes, QWidget* parent = nullptr);

    // Opens it over a transparent backdrop and returns it.
    static LoginExitDialog* open(AppContext& ctx, std::function<void()> onYes);

    void tapYes();
    void tapNo();

private:
    AppContext& ctx_;
    std::function<void()> onYes_;
};

}  // namespace kavra
