#pragma once

#include "support/devserver_process.h"
#include "support/test_app.h"

#include "app/net/base_api_services.h"
#include "app/net/live_channel.h"
#include "app/net/network_api_services.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/typed_registry.h"

#include <QElapsedTimer>
#include <QList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace kavra::test {

// Passes every call to the real client and keeps a record of it and of its answer. `answered`
// runs after the application has handled the answer.
class RecordingApi final : public BaseApiServices {
public:
    struct Call {
        QString method;
        QString url;
        Json body;
        std::optional<Json> answer;
    };

    explicit RecordingApi(BaseApiServices& real) : real_(real) {}

    void getGetApiResponse(const QString& url, ApiCallback done) override {
        real_.getGetApiResponse(url, track(QStringLiteral("GET"), url, Json(), std::move(done)));
    }
    void getPostApiResponse(const QString& url, const Json& data, ApiCallback done) override {
        real_.getPostApiResponse(url, data,
                                 track(QStringLiteral("POST"), url, data, std::move(done)));
    }

    QList<Call> matching(const QString& method, const QString& fragment) const {
        QList<Call> out;
        for (const Call& c : calls)
            if (c.method == method && c.url.contains(fragment)) out << c;
        return out;
    }

    std::vector<Call> calls;
    std::function<void(const Call&)> answered;

private:
    ApiCallback track(const QString& method, const QString& url, const Json& body,
                      ApiCallback done) {
        const size_t index = calls.size();
        calls.push_back({method, url, body, std::nullopt});
        return [this, index, done = std::move(done)](ApiResult r) {
            if (r.ok()) calls[index].answer = r.value();
            done(r);
            if (answered) answered(calls[index]);
        };
    }

    BaseApiServices& real_;
};

// Gets one answer from the server, waiting on the event loop.
inline std::optional<Json> fetch(NetworkApiServices& api, const QString& url,
                                 const Json* body = nullptr) {
    std::optional<Json> out;
    bool done = false;
    auto cb = [&](ApiResult r) {
        if (r.ok()) out = r.value();
        done = true;
    };
    if (body)
        api.getPostApiResponse(url, *body, cb);
    else
        api.getGetApiResponse(url, cb);
    QElapsedTimer guard;
    guard.start();
    while (!done && guard.elapsed() < 10000) QTest::qWait(5);
    return out;
}

// The application on the demo server as the Timer 36 end-to-end tests run it: real HTTP
// through a recorder, the real live channel, and the fake timers driven by the real clock, so
// that the controller's scaled delays fall on the server's fast ticks. Once signed in, it
// records after every balance refresh the client handles the client's figure and the server's
// own, fetched at once (nothing moves the server's balance in between).
struct ServerDrivenApp {
    ServerDrivenApp(const DevServer& server, QSize size)
        : server(server), t(size, settingsFor(server)), api(network), live{QUrl(server.baseUrl())} {
        t.app->setServers(&api, &live);
        t.start();
        clock_.start();
        QObject::connect(&pump_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            t.timers.advance(now - pumped_);
            pumped_ = now;
        });
        pump_.start(5);
    }

    // Signs in as the first demo account over REST, stores it as the signed-in user and starts
    // comparing balances; the user's id, or an empty text when the server refused.
    QString signIn(const QString& deviceId) {
        const Json login{
            {"username", "DEMO1"}, {"password", "demo123"}, {"device_id", deviceId.toStdString()}};
        const auto signedIn = fetch(own, server.restUrl() + "login", &login);
        if (!signedIn || json::boolean(*signedIn, "success") != true) return {};
        userId = QString::number(json::integer(*signedIn, "id").value_or(-1));
        t.ctx().states.get<UserViewModel>().saveUser(userId);
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        api.answered = [this, &profile](const RecordingApi::Call& call) {
            if (!call.url.contains("/profile/")) return;
            const qsizetype i = clientAfterRefresh.size();
            clientAfterRefresh << profile.wallet();
            serverAfterRefresh << std::nullopt;
            own.getGetApiResponse(server.restUrl() + "profile/" + userId, [this, i](ApiResult r) {
                if (r.ok() && r.value().contains("data"))
                    serverAfterRefresh[i] =
                        Wallet::fromJson(r.value()["data"].value("wallet", Json()));
                ++serverAnswers;
            });
        };
        return userId;
    }

    // Every refresh so far has the server's figure beside it.
    bool balancesFetched() const { return serverAnswers == clientAfterRefresh.size(); }

    const DevServer& server;
    TestApp t;
    NetworkApiServices network;
    RecordingApi api;
    SioChannelFactory live;
    NetworkApiServices own;  // the test's own calls, not recorded
    QString userId;
    QList<Wallet> clientAfterRefresh;
    QList<std::optional<Wallet>> serverAfterRefresh;
    int serverAnswers = 0;

private:
    static Settings settingsFor(const DevServer& server) {
        Settings s;
        s.restBaseUrl = server.restUrl();
        s.liveUrl = server.baseUrl();
        return s;
    }
    QElapsedTimer clock_;
    qint64 pumped_ = 0;
    QTimer pump_;
};

}  // namespace kavra::test
