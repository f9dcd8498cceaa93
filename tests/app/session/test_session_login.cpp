// Sign-in from the login screen, the stored session, and the single-device check, on a whole
// application with a scripted server, fake time and fake speech.
#include "app/session/auth_view_model.h"
#include "app/session/login_exit_dialog.h"
#include "app/session/login_screen.h"
#include "app/session/session_test_support.h"
#include "app/session/user_view_model.h"
#include "ui/image_widget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kavra;
using kavra::test::deviceCheck;
using kavra::test::noticeText;
using kavra::test::settle;
using kavra::test::spoke;
using kavra::test::storeSession;
using kavra::test::TestApp;

namespace {

// The escape becomes UTF-8 bytes in this narrow string, so a check against it goes through
// QString::fromUtf8. A Latin-1 conversion would turn the one apostrophe into several characters
// and never match.
constexpr const char* kExpired = "Session expired. You\u2019ve been logged out.";

// The application on the login screen.
LoginScreen* openLogin(TestApp& t) {
    // The order matters. The push replaces the whole route stack, settle() then deletes the pages
    // it removed, and advance(0) runs the zero-delay timers, which include the work the login
    // screen leaves for its first frame. The cast gives null if another page is on top.
    t.start();
    t.nav().pushNamedAndRemoveUntil("/login");
    settle();
    t.timers.advance(0);
    return qobject_cast<LoginScreen*>(t.nav().topPage());
}

// Sets both texts directly, without key events. The test about typing sends real key clicks
// instead.
void fill(LoginScreen* login, const QString& user, const QString& password) {
    login->userNameField()->setText(user);
    login->passwordField()->setText(password);
}

// The click is delivered synchronously, so on return the field checks have run and a request, if
// one was made, is already waiting in t.api. Callers rely on this and reply or count calls
// straight away.
void clickLogin(LoginScreen* login) {
    QTest::mouseClick(login->loginButton(), Qt::LeftButton, {},
                      login->loginButton()->rect().center());
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake, which then runs once per row. Every slot builds its own fixture, so no preferences,
// routes or connections carry over from one test or row to the next.
class TestSessionLogin : public QObject {
    Q_OBJECT
private slots:
    // Exercises the view model on a bare fake store, without an application. The signal counts are
    // running totals over the whole test, so a step added in the middle shifts the later ones.
    void userViewModelStore() {
        FakePreferences prefs;
        UserViewModel user(prefs);
        QSignalSpy changed(&user, &UserViewModel::changed);
        QVERIFY(user.saveUser("42"));
        QVERIFY(user.saveDevId("dev-A"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(user.getUser(), std::optional<QString>("42"));
        QCOMPARE(user.getDevId(), std::optional<QString>("dev-A"));

        // A removal takes the user id only, and is silent.
        QVERIFY(user.removeUser());
        QCOMPARE(changed.count(), 2);
        QVERIFY(!user.getUser());
        QCOMPARE(user.getDevId(), std::optional<QString>("dev-A"));

        // saveUser reports true whatever the store says; saveDevId reports the store's flag.
        prefs.failWrites = true;
        QVERIFY(user.saveUser("7"));
        QVERIFY(!user.saveDevId("dev-B"));
        // Both saves above announce a change even though the store refused the write: 2 signals
        // from before plus 2 gives 4.
        QCOMPARE(changed.count(), 4);

        // A stored id past the bound (from a version that stored any) reads as absent.
        prefs.failWrites = false;
        // Exactly kMaxIdChars characters must still read back; one more must not. The bound is
        // applied on reading, so the overlong saves below still return true and only the getters
        // come back empty.
        const QString atBound(UserViewModel::kMaxIdChars, QLatin1Char('9'));
        QVERIFY(user.saveUser(atBound));
        QCOMPARE(user.getUser(), std::optional<QString>(atBound));
        QVERIFY(user.saveUser(atBound + QLatin1Char('9')));
        QVERIFY(user.saveDevId(QString(10'000'000, QLatin1Char('d'))));
        QVERIFY(!user.getUser());
        QVERIFY(!user.getDevId());
    }

    // The rows fix the precedence: user name, then password, then device id. "both empty" and
    // "fields before device" expect the same notice although only the second lacks a device id,
    // which shows that the fields are judged first.
    void fieldChecksComeInOrder_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("notice");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "dev-A"
                                    << "Enter user name!";
        QTest::newRow("no user name") << ""
                                      << "pw"
                                      << "dev-A"
                                      << "Enter user name!";
        QTest::newRow("no password") << "DEMO1"
                                     << ""
                                     << "dev-A"
                                     << "Enter password!";
        QTest::newRow("fields before device") << ""
                                              << ""
                                              << ""
                                              << "Enter user name!";
        // With the fields filled but no device id, the attempt ends silently. The expected empty
        // text is what noticeText returns when no text notice is on screen.
        QTest::newRow("no device id") << "DEMO1"
                                      << "pw"
                                      << ""
                                      << "";
    }
    void fieldChecksComeInOrder() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, device);
        QFETCH(QString, notice);
        TestApp t;
        t.device.id = device;
        LoginScreen* login = openLogin(t);
        QVERIFY(login);
        fill(login, user, password);
        clickLogin(login);
        QCOMPARE(noticeText(t), notice);
        // No row may reach the server, including the one that shows no notice.
        QCOMPARE(t.api.total, 0);
    }

    void typedUserNameIsSentInCapitals() {
        TestApp t;
        t.device.id = "dev-A";
        LoginScreen* login = openLogin(t);
        // Key clicks go through the field's input handling one character at a time, and the
        // capitals must already be visible in the field, not just in the request.
        QTest::keyClicks(login->userNameField(), "demo1");
        QCOMPARE(login->userNameField()->text(), QString("DEMO1"));
        QTest::keyClicks(login->passwordField(), "s3cret");
        // The password is shown as bullets only.
        QCOMPARE(login->passwordField()->displayText(), QString(6, QChar(0x2022)));
        clickLogin(login);
        QCOMPARE(t.api.calls.size(), size_t(1));
        QCOMPARE(t.api.pending().method, QString("POST"));
        QVERIFY(t.api.pending().url.endsWith("/login"));
        // Comparing the dumped text pins the key order as well as the values. The user name goes
        // out in capitals while the password keeps its case, and the device id is the one the fake
        // device reports.
        QCOMPARE(t.api.pending().body.dump(),
                 std::string(R"({"username":"DEMO1","password":"s3cret","device_id":"dev-A"})"));
    }

    void successfulLogin() {
        TestApp t;
        LoginScreen* login = openLogin(t);
        fill(login, "DEMO1", "pw");
        clickLogin(login);
        t.api.replyText(
            R"({"success":true,"id":42,"device_id":"dev-9","message":"Login successful"})");
        // The answer carries the id as the number 42, but the store keeps it as text. The stored
        // device id is the one from the answer, dev-9.
        QCOMPARE(t.prefs.values.value("token"), QString("42"));
        QCOMPARE(t.prefs.values.value("device"), QString("dev-9"));
        QVERIFY(spoke(t, "Welcome to Kavra Games. Good Luck"));
        // The dashboard is the only route left, so going back cannot lead to the login screen.
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
    }

    // The message is shown as text whatever its JSON type, so the number 404 becomes "404". The
    // string "true" in success is not the boolean true, so that answer counts as a refusal and its
    // message is shown.
    void refusalShowsTheServersMessage_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("notice");
        QTest::newRow("text") << R"({"success":false,"message":"Invalid username or password"})"
                              << "Invalid username or password";
        QTest::newRow("number") << R"({"success":false,"message":404})"
                                << "404";
        QTest::newRow("success not boolean") << R"({"success":"true","message":"no"})"
                                             << "no";
    }
    void refusalShowsTheServersMessage() {
        QFETCH(QString, body);
        QFETCH(QString, notice);
        TestApp t;
        LoginScreen* login = openLogin(t);
        fill(login, "DEMO1", "bad");
        clickLogin(login);
        t.api.replyText(body.toUtf8().constData());
        QCOMPARE(noticeText(t), notice);
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        QVERIFY(!t.prefs.values.contains("token"));
    }

    // kind selects how the request ends: 0 is a time-out, 1 an error raised by the app's fetch
    // layer, 2 a format failure, and -1 a delivered answer whose text is body. The -1 rows are
    // answers that arrive intact but cannot be used as a login.
    void failuresAreDroppedAndTheButtonStillWorks_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("body");
        QTest::newRow("time-out") << 0 << "";
        QTest::newRow("http error") << 1 << "";
        QTest::newRow("format") << 2 << "";
        QTest::newRow("array body") << -1 << "[1,2]";
        QTest::newRow("text body") << -1 << R"("ok")";
        QTest::newRow("success without id") << -1 << R"({"success":true,"device_id":"d"})";
        QTest::newRow("success with null device")
            << -1 << R"({"success":true,"id":1,"device_id":null})";
        // One character more than UserViewModel will read back. Accepting it would store a session
        // that then reads as absent.
        QTest::newRow("id past the bound")
            << -1
            << QStringLiteral(R"({"success":true,"id":"%1","device_id":"d"})")
                   .arg(QString(UserViewModel::kMaxIdChars + 1, QLatin1Char('7')));
        QTest::newRow("device id of a megabyte")
            << -1
            << QStringLiteral(R"({"success":true,"id":1,"device_id":"%1"})")
                   .arg(QString(1'000'000, QLatin1Char('d')));
    }
    void failuresAreDroppedAndTheButtonStillWorks() {
        QFETCH(int, kind);
        QFETCH(QString, body);
        TestApp t;
        LoginScreen* login = openLogin(t);
        fill(login, "DEMO1", "pw");
        clickLogin(login);
        if (kind == 0) t.api.fail(ApiFailure::timeout());
        if (kind == 1)
            t.api.fail(ApiFailure::fromApp(FetchDataException("Error During Communication: 500")));
        if (kind == 2) t.api.fail(ApiFailure::format("not JSON"));
        if (kind < 0) t.api.replyText(body.toUtf8().constData());
        QVERIFY(!t.ctx().notices.isShowing(Notices::Kind::Text));
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        // Holds also for the rows where the id is fine and only the device id is unusable: nothing
        // may be stored until the whole answer has been accepted.
        QVERIFY(!t.prefs.values.contains("token"));
        // The second click must send a second request. If a failure left the button or the view
        // model busy, the total would stay at 1.
        clickLogin(login);
        QCOMPARE(t.api.total, 2);
    }

    void answerAfterTheScreenWentStoresButDoesNotNavigate() {
        TestApp t;
        LoginScreen* login = openLogin(t);
        fill(login, "DEMO1", "pw");
        clickLogin(login);
        // The login screen is removed while its request is still pending, and settle() makes sure
        // it is really deleted, so the answer arrives with no screen behind it. The session is
        // saved all the same, but the route stack must stay as it is.
        t.nav().pushNamedAndRemoveUntil("/elsewhere");
        settle();
        t.api.replyText(R"({"success":true,"id":42,"device_id":"dev-9"})");
        QCOMPARE(t.prefs.values.value("token"), QString("42"));
        QCOMPARE(t.nav().routeNames(), QStringList({"/elsewhere"}));
    }

    void exitDialog() {
        TestApp t;
        LoginScreen* login = openLogin(t);
        // A back request stays on the screen and asks.
        t.nav().requestBack();
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        QCOMPARE(t.nav().dialogs().size(), 1);
        auto* dialog = qobject_cast<LoginExitDialog*>(t.nav().dialogs().first());
        QVERIFY(dialog);
        dialog->tapNo();
        QVERIFY(t.nav().dialogs().isEmpty());

        // The close button leads to the same dialog as the back request. Declining only closes the
        // dialog; the window stays visible until tapYes() hides it.
        QTest::mouseClick(login->closeButton(), Qt::LeftButton, {},
                          login->closeButton()->rect().center());
        dialog = qobject_cast<LoginExitDialog*>(t.nav().dialogs().first());
        QVERIFY(dialog);
        QVERIFY(t.window->isVisible());
        dialog->tapYes();
        QVERIFY(!t.window->isVisible());
    }

    void rememberPasswordStoresNothing() {
        TestApp t;
        LoginScreen* login = openLogin(t);
        QVERIFY(login->rememberBox()->isChecked());
        QCOMPARE(login->rememberBox()->text(), QString("REMEMBER  PASSWORD"));
        // Copies the whole preference map, so a write under any key would show up in the
        // comparison after the click.
        const auto before = t.prefs.values;
        login->rememberBox()->click();
        QVERIFY(!login->rememberBox()->isChecked());
        QCOMPARE(t.prefs.values, before);
    }

    void deviceCheckAsksOnEveryConnect() {
        TestApp t;
        t.start();
        // Stored after start(), so the application starts without a session and the check opened
        // below is the one under test.
        storeSession(t);
        auto& auth = t.ctx().states.get<AuthViewModel>();
        auth.checkLoginToServer(t.ctx());
        auto* c = t.live.last();
        QVERIFY(c);
        QCOMPARE(c->options.transports, QStringList({"websocket"}));
        // With automatic connecting off, the connection opens only through an explicit connect
        // call, which the next check expects as the last call made.
        QCOMPARE(c->options.autoConnect, std::optional<bool>(false));
        QCOMPARE(c->calls.last(), QString("connect"));
        c->push("connect");
        c->push("disconnect");
        c->push("connect");
        // Two connects on the same connection give two questions, so a reconnect asks again. The
        // user id travels as the string "42", not as a number.
        QCOMPARE(c->emitted.size(), size_t(2));
        QCOMPARE(c->emitted[1].first, QString("getDeviceId"));
        QCOMPARE(c->emitted[1].second.at(0).dump(), std::string(R"({"user_id":"42"})"));

        // Without a stored user the question carries null.
        t.prefs.values.remove("token");
        // A new check makes a new connection, so it is fetched again through last(), and its first
        // question is at index 0.
        auth.checkLoginToServer(t.ctx());
        t.live.last()->push("connect");
        QCOMPARE(t.live.last()->emitted.at(0).second.at(0).dump(),
                 std::string(R"({"user_id":null})"));
    }

    // Only a device id that is present and differs from the stored one logs out. A missing or null
    // id, or a payload that is not an object, is ignored. With nothing stored, any id counts as
    // different, and so does the number 7 against "dev-A".
    void deviceAnswers_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("storedDevice");
        QTest::addColumn<bool>("logsOut");
        QTest::newRow("same device") << R"({"device_id":"dev-A"})" << true << false;
        QTest::newRow("no device_id") << R"({})" << true << false;
        QTest::newRow("null device_id") << R"({"device_id":null})" << true << false;
        QTest::newRow("not an object") << R"([1])" << true << false;
        QTest::newRow("other device") << R"({"device_id":"dev-B"})" << true << true;
        // Parsing this payload gives a JSON string whose content is itself JSON, so the client has
        // to decode it a second time to find dev-B.
        QTest::newRow("as JSON text")
            << QString::fromLatin1("\"{\\\"device_id\\\":\\\"dev-B\\\"}\"") << true << true;
        QTest::newRow("nothing stored") << R"({"device_id":"dev-A"})" << false << true;
        QTest::newRow("numeric id") << R"({"device_id":7})" << true << true;
    }
    void deviceAnswers() {
        QFETCH(QString, payload);
        QFETCH(bool, storedDevice);
        QFETCH(bool, logsOut);
        TestApp t;
        t.start();
        storeSession(t);
        if (!storedDevice) t.prefs.values.remove("device");
        t.nav().pushNamedAndRemoveUntil("/dashboard");
        // A second page lies above the dashboard, so the logout has to clear the whole stack, and
        // an ignored answer has to leave both routes in place.
        t.nav().pushNamed("/somewhere");
        settle();
        t.timers.advance(0);  // the dashboard opens its check
        // Looks the connection up by its getDeviceId handler, so the test does not depend on which
        // live connection was opened last.
        auto* c = deviceCheck(t);
        QVERIFY(c);
        c->push("connect");
        c->push("getDeviceId", {Json::parse(payload.toStdString())});
        settle();
        if (logsOut) {
            QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
            QVERIFY(!t.prefs.values.contains("token"));
            QCOMPARE(noticeText(t), QString::fromUtf8(kExpired));
        } else {
            QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard", "/somewhere"}));
            QVERIFY(t.prefs.values.contains("token"));
            QVERIFY(!t.ctx().notices.isShowing(Notices::Kind::Text));
        }
        // The device id stays whatever happens.
        QCOMPARE(t.prefs.values.contains("device"), storedDevice);
    }

    void aNewCheckClosesTheOldOne() {
        TestApp t;
        t.start();
        storeSession(t);
        auto& auth = t.ctx().states.get<AuthViewModel>();
        auth.checkLoginToServer(t.ctx());
        // QPointer turns null when its object is deleted. Deletion is deferred to the event loop,
        // so the check on it has to come after settle().
        QPointer<test::FakeLiveConnection> first = t.live.last();
        auth.checkLoginToServer(t.ctx());
        settle();
        QVERIFY(!first);
        QCOMPARE(t.live.made.size(), size_t(2));
        QVERIFY(auth.hasDeviceCheck());
    }

    void loginScreenEndsAConnectedCheck() {
        TestApp t;
        t.start();
        storeSession(t);
        auto& auth = t.ctx().states.get<AuthViewModel>();
        auth.checkLoginToServer(t.ctx());
        QPointer<test::FakeLiveConnection> c = t.live.last();
        c->push("connect");
        t.nav().pushNamedAndRemoveUntil("/login");
        QVERIFY(auth.hasDeviceCheck());  // only after the screen's first frame
        t.timers.advance(0);
        QVERIFY(!auth.hasDeviceCheck());
        // Read before settle(), while the connection still exists. The last three calls must come
        // in exactly this order, with the handlers taken off between the two disconnects.
        QCOMPARE(c->calls.mid(c->calls.size() - 3),
                 QStringList({"disconnect", "offAll", "disconnect"}));
        settle();
        QVERIFY(!c);

        // A check that never connected is left alone.
        auth.checkLoginToServer(t.ctx());
        // No connect event is pushed this time. The last recorded call staying "connect" shows
        // that the login screen did not touch the connection.
        c = t.live.last();
        t.nav().pushNamedAndRemoveUntil("/login");
        t.timers.advance(0);
        QVERIFY(auth.hasDeviceCheck());
        QCOMPARE(c->calls.last(), QString("connect"));
        // Without any check, opening the screen does nothing.
        auth.disconnect();
        t.nav().pushNamedAndRemoveUntil("/login");
        t.timers.advance(0);
        QVERIFY(!auth.hasDeviceCheck());
    }
};

// The tests use widgets, which need a QApplication; the generated main provides one. The moc
// include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSessionLogin)
#include "test_session_login.moc"
