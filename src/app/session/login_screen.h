#pragma once

#include "ui/route_stack.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace kavra {

struct AppContext;
class ImageButton;
class ImageWidget;

// The sign-in screen (route "/login"): the user name and password fields on a panel along
// the bottom edge, a close button that asks before ending the application, and a back
// request that asks the same.
class LoginScreen final : public QWidget, public BackHandler {
    Q_OBJECT
public:
    static constexpr const char* kEnterUserName = "Enter user name!";
    static constexpr const char* kEnterPassword = "Enter password!";

    explicit LoginScreen(AppContext& ctx, QWidget* parent = nullptr);

    // The login button: checks the fields, then sends the login request.
    void signIn();
    // The close button and back requests: the exit confirmation.
    void openExitDialog();
    bool onBackRequested() override;

    QLineEdit* userNameField() const { return userName_; }
    QLineEdit* passwordField() const { return password_; }
    QCheckBox* rememberBox() const { return remember_; }
    ImageButton* loginButton() const { return loginButton_; }
    QWidget* closeButton() const { return closeButton_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* buildTips();
    QWidget* buildFields();
    void closeDeviceCheck();

    AppContext& ctx_;
    ImageWidget* background_ = nullptr;
    QWidget* closeButton_ = nullptr;
    QWidget* panel_ = nullptr;
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
    ImageButton* loginButton_ = nullptr;
};

}  // namespace kavra
