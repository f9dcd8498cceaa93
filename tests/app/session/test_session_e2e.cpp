// The real client against the real demo server: an offscreen window, real HTTP and Socket.IO,
// real timers. Signs in, lands on the dashboard with the server's figures, is logged out by a
// sign-in from another machine, signs in again and logs out.
#include "support/real_client.h"

#include "app/lobby/dashboard_app_bar.h"
#include "app/lobby/dashboard_screen.h"
#include "app/session/auth_view_model.h"
#include "app/session/login_screen.h"
#include "app/shell/application.h"
#include "app/shell/exit_app_popup.h"
#include "app/shell/navigator.h"
#include "app/shell/notices.h"
#include "app/shell/window_manager_service.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_reachability.h"
#include "platform/timers.h"
#include "ui/image_widget.h"
#include "ui/notice_box.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

using namespace kavra;
using kavra::test::DevServer;
using kavra::test::RealClient;
using kavra::test::signIn;

namespace {

constexpr int kWaitMs = 15000;

// Signs the account in from elsewhere, straight through the REST interface.
bool loginElsewhere(const DevServer& server, const QString& device) {
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(server.restUrl() + "login"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=UTF-8");
    const QByteArray body =
        R"({"username":"DEMO1","password":"demo123","device_id":")" + device.toUtf8() + "\"}";
    QNetworkReply* reply = net.post(request, body);
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs)) return false;
    const bool ok = reply->readAll().contains("\"success\":true");
    reply->deleteLater();
    return ok;
}

// The raw answer to a GET: its Content-Type and body bytes.
std::pair<QByteArray, QByteArray> rawGet(const QString& url) {
    QNetworkAccessManager net;
    QNetworkReply* reply = net.get(QNetworkRequest(QUrl(url)));
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs)) return {};
    std::pair<QByteArray, QByteArray> answer{reply->rawHeader("Content-Type"), reply->readAll()};
    reply->deleteLater();
    return answer;
}

}  // namespace

class TestSessionE2e : public QObject {
    Q_OBJECT
private slots:
    void signInDashboardAndLogOut() {
        DevServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        RealClient c(server);
        auto& auth = c.app->context().states.get<AuthViewModel>();

        // No stored session: the splash gives way to the login screen.
        QTRY_COMPARE_WITH_TIMEOUT(c.nav().routeNames(), QStringList({"/login"}), kWaitMs);
        signIn(c, "DEMO1", "wrong");
        QTRY_COMPARE_WITH_TIMEOUT(c.notice(), QString("Invalid username or password"), kWaitMs);

        signIn(c, "DEMO1", "demo123");
        QTRY_COMPARE_WITH_TIMEOUT(c.nav().routeNames(), QStringList({"/dashboard"}), kWaitMs);
        QCOMPARE(c.prefs.values.value("device"), QString("e2e-machine-1"));
        QVERIFY(!c.prefs.values.value("token").isEmpty());
        auto* dashboard = qobject_cast<DashboardScreen*>(c.nav().topPage());
        QVERIFY(dashboard);
        QTRY_COMPARE_WITH_TIMEOUT(dashboard->appBar()->shownUserName(), QString("DEMO1"), kWaitMs);
        QCOMPARE(dashboard->appBar()->shownBalance(), QString("5000.00"));
        QTRY_VERIFY_WITH_TIMEOUT(auth.isDeviceCheckConnected(), kWaitMs);

        // The same account signs in on another machine: this session ends at once.
        QVERIFY(loginElsewhere(server, "e2e-machine-2"));
        QTRY_COMPARE_WITH_TIMEOUT(c.nav().routeNames(), QStringList({"/login"}), kWaitMs);
        QCOMPARE(c.notice(), QString::fromUtf8("Session expired. You\u2019ve been logged out."));
        QVERIFY(!c.prefs.values.contains("token"));
        QTRY_VERIFY_WITH_TIMEOUT(!auth.hasDeviceCheck(), kWaitMs);

        // Back on this machine, then the player's own logout.
        signIn(c, "DEMO1", "demo123");
        QTRY_COMPARE_WITH_TIMEOUT(c.nav().routeNames(), QStringList({"/dashboard"}), kWaitMs);
        dashboard = qobject_cast<DashboardScreen*>(c.nav().topPage());
        QTRY_VERIFY_WITH_TIMEOUT(auth.isDeviceCheckConnected(), kWaitMs);
        QTest::mouseClick(dashboard->appBar()->logOutButton(), Qt::LeftButton);
        auto* popup = qobject_cast<ExitAppPopUp*>(c.nav().dialogs().value(0));
        QVERIFY(popup);
        popup->tapYes();
        QTRY_COMPARE_WITH_TIMEOUT(c.nav().routeNames(), QStringList({"/login"}), kWaitMs);
        QVERIFY(!c.prefs.values.contains("token"));
        QCOMPARE(c.prefs.values.value("device"), QString("e2e-machine-1"));
        // The login screen ends the device check once it is up.
        QTRY_VERIFY_WITH_TIMEOUT(!auth.hasDeviceCheck(), kWaitMs);
    }

    // A server that names no charset sends ISO-8859-1; the client must read the name in it as
    // such. Read as UTF-8, the lone byte of the Ö would fail the decoding and the name would
    // never arrive.
    void nonAsciiNameFromAnAnswerWithoutCharset() {
        DevServer server;
        server.extraArguments = QStringList{QStringLiteral("--no-charset")};
        QVERIFY2(server.start(), qPrintable(server.error()));
        const auto [type, body] = rawGet(server.restUrl() + "profile/4");
        QCOMPARE(type, QByteArray("application/json"));
        QVERIFY2(body.contains("\"J\xD6RG\""), body.constData());

        RealClient c(server);
        QTRY_COMPARE_WITH_TIMEOUT(c.nav().routeNames(), QStringList({"/login"}), kWaitMs);
        signIn(c, QString::fromUtf8("J\u00D6RG"), "demo123");
        QTRY_COMPARE_WITH_TIMEOUT(c.nav().routeNames(), QStringList({"/dashboard"}), kWaitMs);
        QCOMPARE(c.prefs.values.value("token"), QString("4"));
        auto* dashboard = qobject_cast<DashboardScreen*>(c.nav().topPage());
        QVERIFY(dashboard);
        QTRY_COMPARE_WITH_TIMEOUT(dashboard->appBar()->shownUserName(),
                                  QString::fromUtf8("J\u00D6RG"), kWaitMs);
        QCOMPARE(dashboard->appBar()->shownBalance(), QString("2500.00"));
    }
};

QTEST_MAIN(TestSessionE2e)
#include "test_session_e2e.moc"
