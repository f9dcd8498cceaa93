#pragma once

#include <QWidget>

namespace kavra {

struct AppContext;

// The help dialog: a welcome, the support hours, and the support telephone number and e-mail
// address (from the settings), each with a copy icon that puts it on the clipboard.
class DashboardHelpDialog final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kWelcome = "Welcome, Kavra Games";
    static constexpr const char* kAvailability =
        "If any Game or Payment related Query's, We are available 24x7!";
    static constexpr const char* kPhoneCopied = "Phone copied!";
    static constexpr const char* kEmailCopied = "Email copied!";

    explicit DashboardHelpDialog(AppContext& ctx, QWidget* parent = nullptr);

    // Opens it over a transparent backdrop; a tap outside closes it.
    static DashboardHelpDialog* open(AppContext& ctx);

    void copyPhone();
    void copyEmail();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* contactLine(const QString& label, const QString& value, const QString& name,
                         std::function<void()> onCopy, double size);
    // The client's keys, small, under the contact lines.
    QWidget* keyboardMapBox(double size);

    AppContext& ctx_;
    QWidget* background_;
};

}  // namespace kavra
