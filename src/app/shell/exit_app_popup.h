#pragma once

#include <QWidget>
#include <functional>

namespace kavra {

struct AppContext;

// The log-out confirmation: "Are you sure You want to\nLog Out?" with Yes (the caller's
// action) and No (closes the dialog).
class ExitAppPopUp final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kMessage = "Are you sure You want to\nLog Out?";

    ExitAppPopUp(AppContext& ctx, std::function<void()> onYes, QWidget* parent = nullptr);

    // Opens the dialog over a transparent backdrop and returns it.
    static ExitAppPopUp* open(AppContext& ctx, std::function<void()> onYes);

    void tapYes();
    void tapNo();

private:
    AppContext& ctx_;
    std::function<void()> onYes_;
};

}  // namespace kavra
