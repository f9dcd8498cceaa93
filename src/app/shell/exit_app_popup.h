#pragma once

#include <QWidget>
#include <functional>

namespace kavra {

struct AppContext;

// A yes/no confirmation on "assets/bg/close_bg.png" (half the width, 60 % of the height): the
// centred question in heavy weight and two picture buttons, Yes (the caller's action) and No
// (closes the dialog). Opened over a transparent backdrop.
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    ConfirmDialog(AppContext& ctx, const QString& message, double textSize,
                  std::function<void()> onYes, QWidget* parent = nullptr);

    void tapYes();
    void tapNo();

protected:
    // Puts the dialog on screen over a transparent backdrop.
    static void present(AppContext& ctx, ConfirmDialog* dialog);

private:
    AppContext& ctx_;
    std::function<void()> onYes_;
};

// The log-out confirmation: "Are you sure You want to\nLog Out?" in size 40.
class ExitAppPopUp final : public ConfirmDialog {
    Q_OBJECT
public:
    static constexpr const char* kMessage = "Are you sure You want to\nLog Out?";

    ExitAppPopUp(AppContext& ctx, std::function<void()> onYes, QWidget* parent = nullptr);
    static ExitAppPopUp* open(AppContext& ctx, std::function<void()> onYes);
};

}  // namespace kavra
