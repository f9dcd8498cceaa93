#pragma once

#include "app/shell/exit_app_popup.h"

namespace kavra {

// The login screen's exit confirmation: "Are you sure You want to\nexit the Game?" with Yes
// (the caller's action, which ends the application) and No (closes the dialog).
class LoginExitDialog final : public ConfirmDialog {
    Q_OBJECT
public:
    static constexpr const char* kMessage = "Are you sure You want to\nexit the Game?";

    LoginExitDialog(AppContext& ctx, std::function<void()> onYes, QWidget* parent = nullptr);

    // Opens it over a transparent backdrop and returns it.
    static LoginExitDialog* open(AppContext& ctx, std::function<void()> onYes);
};

}  // namespace kavra
