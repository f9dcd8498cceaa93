#pragma once

#include "app/net/json.h"
#include "app/net/live_channel.h"
#include "app/session/auth_repository.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace kavra {

struct AppContext;

// Runs the login and the single-device check: the server binds each account to one machine,
// and a live connection opened whenever the dashboard opens ends this session as soon as the
// server reports that another machine owns the account.
class AuthViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kWelcomeSpeech = "Welcome to Kavra Games. Good Luck";
    static constexpr const char* kDeviceEvent = "getDeviceId";

    explicit AuthViewModel(AppContext& ctx, QObject* parent = nullptr);
    ~AuthViewModel() override;

    // Sends the login request. On success it stores the user id and the device id, speaks the
    // welcome and replaces the top page with the dashboard; a refusal shows the server's
    // message; any failure or malformed answer is dropped. When `screen` is given, the
    // navigation happens only while that screen is still on the stack.
    void loginApi(const Json& request, AppContext& ctx, QPointer<QWidget> screen = {});

    // Opens a new device-check connection (closing the one of an earlier call).
    void checkLoginToServer(AppContext& ctx);
    // Closes the device-check connection, if there is one.
    void disconnect();
    bool hasDeviceCheck() const { return connection_ != nullptr; }
    bool isDeviceCheckConnected() const;

    void playTTSMessage();

private:
    void onDeviceIdEvent(const std::vector<Json>& args, const std::optional<QString>& storedDevice,
                         AppContext& ctx);
    void dropConnection();

    AppContext& ctx_;
    AuthRepository repository_;
    QPointer<LiveConnection> connection_;
};

}  // namespace kavra
