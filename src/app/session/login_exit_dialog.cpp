/*
 * Supplies the fixed message and a text size of 0.022 of the screen width, about 28 for a width of
 * 1280, and leaves the buttons and the Yes action to the base dialog.
 */
#include "app/session/login_exit_dialog.h"

#include "ui/screen_metrics.h"

namespace kavra {

namespace {
constexpr double kTextSize = 0.022;  // of W
}

LoginExitDialog::LoginExitDialog(AppContext& ctx, std::function<void()> onYes, QWidget* parent)
    : ConfirmDialog(ctx, QString::fromLatin1(kMessage), screenMetrics().w(kTextSize),
                    std::move(onYes), parent) {
    setObjectName(QStringLiteral("LoginExitDialog"));
}

LoginExitDialog* LoginExitDialog::open(AppContext& ctx, std::function<void()> onYes) {
    auto* dialog = new LoginExitDialog(ctx, std::move(onYes));
    present(ctx, dialog);
    return dialog;
}

}  // namespace kavra
