// Start-up routing from the splash screen, the player's logout and the session-expired dialog,
// in virtual time.
#include "app/session/logout.h"
#include "app/session/session_expired_dialog.h"
#include "app/session/session_test_support.h"
#include "app/session/splash_screen.h"
#include "app/shell/session_scope.h"

#include <QPointer>
#include <QTest>

using namespace kavra;
using kavra::test::settle;
using kavra::test::storeSession;
using kavra::test::TestApp;

namespace {

const char* const kActive =
    R"({"success":true,"message":"ok","data":{"username":"DEMO1","status":1,"wallet":5}})";
const char* const kBlocked =
    R"({"success":true,"message":"no","data":{"username":"B","status":0,"wallet":5}})";

}  // namespace

// A TestApp is built afresh in each test, so stored prefs, requests, routes and timers never carry
// over from one to the next. Time moves when a test calls timers.advance, which lets a wait be
// pinned to the millisecond: still on the old route at 2999, on the new one at 3000.
class TestSessionRouting : public QObject {
    Q_OBJECT
private slots:
    void withoutASessionTheLoginFollowsAfterThreeSeconds_data() {
        QTest::addColumn<bool>("emptyToken");
        QTest::newRow("no token") << false;
        QTest::newRow("empty token") << true;
    }
    // Neither row may cost a request: the zero total at the end shows that the splash goes to the
    // login without asking for a profile.
    void withoutASessionTheLoginFollowsAfterThreeSeconds() {
        QFETCH(bool, emptyToken);
        TestApp t;
        // In this row the key is present but holds no text, so a check for mere presence of the
        // key would take the player for logged in.
        if (emptyToken) t.prefs.values.insert("token", "");
        t.start();
        QVERIFY(qobject_cast<SplashScreen*>(t.nav().topPage()));
        t.timers.advance(2999);
        QCOMPARE(t.nav().routeNames(), QStringList({"/"}));
        t.timers.advance(1);
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        QCOMPARE(t.api.total, 0);
    }

    void storedSessionRoutesOnTheAccountStatus_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("route");
        QTest::newRow("active") << kActive << "/dashboard";
        QTest::newRow("blocked") << kBlocked << "/login";
        QTest::newRow("other status") << R"({"success":true,"data":{"status":2,"wallet":1}})"
                                      << "/login";
        // The text "1" is not the number 1, so it does not open the dashboard.
        QTest::newRow("status as text") << R"({"success":true,"data":{"status":"1"}})"
                                        << "/login";
        // The routing looks at the data and not at the success flag: status 1 leads to the
        // dashboard even when success is false.
        QTest::newRow("refused but with data") << R"({"success":false,"data":{"status":1}})"
                                               << "/dashboard";
    }
    // The stored token ends the profile address, the answer decides the route, and a further three
    // seconds pass before the splash gives way. With the 10000 ms before the answer, the change
    // comes at 13000 ms.
    void storedSessionRoutesOnTheAccountStatus() {
        QFETCH(QString, body);
        QFETCH(QString, route);
        TestApp t;
        storeSession(t);
        t.start();
        QCOMPARE(t.api.calls.size(), size_t(1));
        QVERIFY(t.api.pending().url.endsWith("/profile/42"));
        t.timers.advance(10000);  // the wait counts from the answer, not from the start
        QCOMPARE(t.nav().routeNames(), QStringList({"/"}));
        t.api.replyText(body.toUtf8().constData());
        t.timers.advance(2999);
        QCOMPARE(t.nav().routeNames(), QStringList({"/"}));
        t.timers.advance(1);
        QCOMPARE(t.nav().routeNames(), QStringList({route}));
        // The stored session is left as it was, and the splash cannot be reached again.
        QCOMPARE(t.prefs.values.value("token"), QString("42"));
        // Going back must not uncover the splash, which would still be the bottom route if the new
        // page had been pushed on top of it.
        t.nav().requestBack();
        QCOMPARE(t.nav().routeNames().first(), route);
    }

    // With answers given at once, the requests go out at 0, 3000 and 6000 ms. An answer without
    // data uses up an attempt just as a timeout does. The third failure leads to the login
    // immediately, with no further wait.
    void aProfileThatNeverComesLeadsToTheLoginAfterTwoRetries() {
        TestApp t;
        storeSession(t);
        t.start();
        t.api.fail(ApiFailure::timeout());
        QCOMPARE(t.api.total, 1);
        t.timers.advance(2999);
        QCOMPARE(t.api.total, 1);
        t.timers.advance(1);
        QCOMPARE(t.api.total, 2);
        t.api.replyText(R"({"success":false,"message":"User not found"})");  // no data: no decision
        t.timers.advance(3000);
        QCOMPARE(t.api.total, 3);
        QCOMPARE(t.nav().routeNames(), QStringList({"/"}));
        t.api.fail(ApiFailure::other("connection refused"));
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        // Failing to fetch the profile is not a logout, so the token stays for the next start.
        QCOMPARE(t.prefs.values.value("token"), QString("42"));
        // A further minute brings no fourth request, so the retries really have ended.
        t.timers.advance(60000);
        QCOMPARE(t.api.total, 3);
    }

    // The first 3000 ms lead to the retry and the second 3000 ms are the usual wait after an
    // answer, so a late success is treated like an early one.
    void aRetryThatSucceedsRoutesAsUsual() {
        TestApp t;
        storeSession(t);
        t.start();
        t.api.fail(ApiFailure::format("not JSON"));
        t.timers.advance(3000);
        t.api.replyText(kActive);
        t.timers.advance(3000);
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
    }

    void logout() {
        TestApp t;
        storeSession(t);
        t.start();
        // Leaves /dashboard with /somewhere above it, so that logout has more than one page to
        // clear.
        t.nav().pushNamedAndRemoveUntil("/dashboard");
        t.nav().pushNamed("/somewhere");
        QList<SessionEnd> ended;
        QObject::connect(&t.ctx().session, &SessionScope::ended,
                         [&](SessionEnd why) { ended << why; });
        QObject controller;
        // The timer hangs on an object that belongs to the session, not on the controller, which
        // outlives the logout here. The QPointer turns null once that object is deleted.
        QPointer<QObject> sessionTimerOwner = t.ctx().session.lifetimeFor(&controller);
        bool sessionTimerFired = false;
        t.timers.after(1000, sessionTimerOwner, [&] { sessionTimerFired = true; });
        // The first sound goes to the background player and the second to the effects player, so
        // logout has both to stop.
        t.ctx().audio.playSpinMusic("assets/sounds/game_tap_sound.mp3");
        t.ctx().audio.playSpinMusic("assets/sounds/placechip.mp3");
        // Starting a sound logs a stop of its own, so without this the checks for the stop lines
        // would pass even if logout stopped nothing.
        t.audio.log.clear();
        Logout::run(t.ctx());
        QCOMPARE(ended, QList<SessionEnd>({SessionEnd::Logout}));
        QVERIFY(!t.prefs.values.contains("token"));
        // Logout removes the token but keeps the device entry.
        QCOMPARE(t.prefs.values.value("device"), QString("dev-A"));
        QVERIFY(t.audio.log.contains("background: stop"));
        QVERIFY(t.audio.log.contains("effects: stop"));
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        // A timer started for the ended session never fires; the next session has its own.
        QVERIFY(!sessionTimerOwner);
        t.timers.advance(2000);
        QVERIFY(!sessionTimerFired);
        QVERIFY(t.ctx().session.lifetimeFor(&controller) != nullptr);
    }

    // A REST answer to a request of an ended session is dropped; one asked in the new session
    // arrives.
    void answersOfAnEndedSessionAreDropped() {
        TestApp t;
        storeSession(t);
        t.start();
        int arrived = 0;
        t.ctx().api.getGetApiResponse("old", [&](ApiResult) { ++arrived; });
        Logout::run(t.ctx());
        t.ctx().api.getGetApiResponse("new", [&](ApiResult) { arrived += 10; });
        t.api.replyTo("old", Json::parse(kActive));
        t.api.replyTo("new", Json::parse(kActive));
        // The old answer would add 1 and the new one adds 10, so 10 means that just the new one
        // arrived; 11 would mean both did.
        QCOMPARE(arrived, 10);
    }

    void sessionExpiredDialog() {
        TestApp t;
        storeSession(t);
        t.start();
        t.nav().pushNamedAndRemoveUntil("/dashboard");
        t.nav().pushNamed("/game");
        auto* dialog = SessionExpired::open(t.ctx());
        // A tap outside does not close it.
        QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(t.nav().dialogs().size(), 1);
        t.timers.advance(1999);
        QCOMPARE(t.nav().dialogs().size(), 1);
        t.timers.advance(1);
        settle();
        QVERIFY(t.nav().dialogs().isEmpty());
        // The whole stack goes, not only the game screen: nothing of the session stays below.
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        QVERIFY(!t.prefs.values.contains("token"));
    }

    // Closing the dialog by hand must also call off its two-second timeout. Otherwise the 5000 ms
    // would end the session and clear both pages.
    void sessionExpiredDialogClosedEarlyDoesNothing() {
        TestApp t;
        storeSession(t);
        t.start();
        t.nav().pushNamedAndRemoveUntil("/dashboard");
        t.nav().pushNamed("/game");
        auto* dialog = SessionExpired::open(t.ctx());
        t.nav().closeDialog(dialog);
        t.timers.advance(5000);
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard", "/game"}));
        QVERIFY(t.prefs.values.contains("token"));
    }
};

// The dialog is a widget clicked with the mouse, so a GUI application object is needed. The test
// class is declared in a .cpp file, which is why the generated .moc is included below.
QTEST_MAIN(TestSessionRouting)
#include "test_session_routing.moc"
