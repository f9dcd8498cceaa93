#pragma once

#include "support/devserver_process.h"

#include "app/net/network_api_services.h"
#include "app/session/login_screen.h"
#include "app/session/user_view_model.h"
#include "app/session/wallet.h"
#include "app/shell/application.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/typed_registry.h"
#include "app/shell/window_manager_service.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_reachability.h"
#include "platform/timers.h"
#include "ui/image_widget.h"
#include "ui/notice_box.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace kavra::test {

// The whole application on the real demo server: real HTTP and Socket.IO, real timers, an
// offscreen window; only the machine's own facilities (store, sound, window manager) are
// fakes.
struct RealClient {
    explicit RealClient(const DevServer& server,
                        const QString& machine = QStringLiteral("e2e-machine-1")) {
        WindowManagerService::resetForTests();
        settings.restBaseUrl = server.restUrl();
        settings.liveUrl = server.baseUrl();
        device.id = machine;
        window.resize(1280, 720);
        app = std::make_unique<Application>(
            PlatformServices{timers, prefs, device, keepAwake, wm, audio, reachability}, settings,
            &window);
        app->start();
        window.show();
    }
    ~RealClient() { app.reset(); }

    AppContext& ctx() { return app->context(); }
    Navigator& nav() { return app->context().navigator; }
    QString notice(Notices::Kind kind = Notices::Kind::Text) {
        auto* box = qobject_cast<TextNoticeBox*>(app->context().notices.current(kind));
        return box ? box->text() : QString();
    }

    Settings settings;
    QtTimers timers;
    FakePreferences prefs;
    FakeDeviceInfo device;
    FakeKeepAwake keepAwake;
    FakeWindowManager wm;
    FakeAudioBackend audio;
    FakeReachability reachability;
    QWidget window;
    std::unique_ptr<Application> app;
};

// Types the account into the login screen on top and taps the login button.
inline void signIn(RealClient& c, const QString& user, const QString& password) {
    auto* login = qobject_cast<LoginScreen*>(c.nav().topPage());
    QVERIFY(login);
    login->userNameField()->setText(user);
    login->passwordField()->setText(password);
    QTest::mouseClick(login->loginButton(), Qt::LeftButton, {},
                      login->loginButton()->rect().center());
}

// Waits for the login screen, signs in and waits for the lobby; the signed-in user's id, or an
// empty text when the lobby did not come within `waitMs`.
inline QString signInToLobby(RealClient& c, const QString& user, const QString& password,
                             int waitMs) {
    const auto on = [&c](const char* route) {
        return c.nav().routeNames() == QStringList({QString::fromLatin1(route)});
    };
    if (!QTest::qWaitFor([&] { return on("/login"); }, waitMs)) return {};
    signIn(c, user, password);
    if (!QTest::qWaitFor([&] { return on("/dashboard"); }, waitMs)) return {};
    return c.ctx().states.get<UserViewModel>().getUser().value_or(QString());
}

// The demo server's own answer to a request at `url` (a POST of `body`, or a GET without one),
// read on the event loop as another machine would send it; nothing when it fails or takes
// 10 s. Tests hold the client's figures against these answers.
inline std::optional<Json> serverAnswer(const QString& url, const std::optional<Json>& body = {}) {
    NetworkApiServices api;
    std::optional<Json> out;
    bool done = false;
    const auto take = [&](ApiResult r) {
        if (r.ok()) out = r.value();
        done = true;
    };
    if (body)
        api.getPostApiResponse(url, *body, take);
    else
        api.getGetApiResponse(url, take);
    QElapsedTimer guard;
    guard.start();
    while (!done && guard.elapsed() < 10000) QTest::qWait(5);
    return out;
}

// A GET of `path` under the demo server's REST base.
inline std::optional<Json> serverGet(const DevServer& server, const QString& path) {
    return serverAnswer(server.restUrl() + path);
}

// A POST of `body` to `path` under the demo server's REST base.
inline std::optional<Json> serverPost(const DevServer& server, const QString& path,
                                      const Json& body) {
    return serverAnswer(server.restUrl() + path, body);
}

// The wallet as the demo server holds it.
inline std::optional<Wallet> walletOnServer(const DevServer& server, const QString& userId) {
    const auto profile = serverGet(server, QStringLiteral("profile/") + userId);
    if (!profile || !profile->contains("data")) return std::nullopt;
    return Wallet::fromJson((*profile)["data"].value("wallet", Json()));
}

}  // namespace kavra::test
