// The profile refresh: name and balance from the server, the blocked account, and the answers
// that must change nothing.
#include "app/session/profile_view_model.h"
#include "app/session/session_test_support.h"

#include <QSignalSpy>
#include <QTest>

using namespace kavra;
using kavra::test::noticeText;
using kavra::test::settle;
using kavra::test::spoke;
using kavra::test::storeSession;
using kavra::test::TestApp;

namespace {

// Joins the answer from pieces of raw JSON. The data members come without their braces, and the
// message must bring its own quotes, so that a caller can also pass a value that is not text. For
// example, the members "wallet":3 give {"success":true,"message":"Profile","data":{"wallet":3}}.
Json profile(const char* dataMembers, bool success = true, const char* message = "\"Profile\"") {
    return Json::parse(std::string(R"({"success":)") + (success ? "true" : "false") +
                       R"(,"message":)" + message + R"(,"data":{)" + dataMembers + "}}");
}

}  // namespace

// Most tests take the shared view model from the application's states, call profileApi() and then
// answer the pending request by hand, so the state before and after an answer can be compared
// without waiting.
class TestSessionProfile : public QObject {
    Q_OBJECT
private slots:
    // These starting values are also what a blocked account is set back to.
    void startsAsTestWithNothing() {
        TestApp t;
        t.start();
        auto& p = t.ctx().states.get<ProfileViewModel>();
        QCOMPARE(p.userName(), QString("TEST"));
        QCOMPARE(p.walletText(), QString("0.00"));
    }

    // The wallet is shown with two decimals, so 99.5 becomes "99.50". Status 1 and status 2 are
    // both accepted, and a numeric name is taken as text.
    void refreshTakesNameAndBalance_data() {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("wallet");
        QTest::newRow("integer") << R"("username":"DEMO1","status":1,"wallet":1250)"
                                 << "DEMO1"
                                 << "1250.00";
        QTest::newRow("real") << R"("username":"DEMO1","status":1,"wallet":99.5)"
                              << "DEMO1"
                              << "99.50";
        QTest::newRow("numeric name") << R"("username":777,"status":2,"wallet":0)"
                                      << "777"
                                      << "0.00";
        // An answer without a name still updates the balance, and the name stays at its starting
        // value.
        QTest::newRow("no name keeps it") << R"("status":1,"wallet":3)"
                                          << "TEST"
                                          << "3.00";
    }
    void refreshTakesNameAndBalance() {
        QFETCH(QString, members);
        QFETCH(QString, name);
        QFETCH(QString, wallet);
        TestApp t;
        t.start();
        storeSession(t);
        auto& p = t.ctx().states.get<ProfileViewModel>();
        QSignalSpy changed(&p, &ProfileViewModel::changed);
        p.profileApi(t.ctx());
        QCOMPARE(t.api.pending().method, QString("GET"));
        // The address ends with the stored token, which is the user id 42.
        QVERIFY(t.api.pending().url.endsWith("/profile/42"));
        t.api.reply(profile(members.toUtf8().constData()));
        QCOMPARE(p.userName(), name);
        QCOMPARE(p.walletText(), wallet);
        // Only a lower bound: how many signals one refresh raises is left open.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(t.nav().routeNames(), QStringList({"/"}));
        QVERIFY(t.prefs.values.contains("token"));
    }

    // A failure of 1 or 2 ends the request with an error; 0 sends the row's body as a normal
    // answer.
    void answersThatChangeNothing_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("body");
        QTest::newRow("time-out") << 1 << "";
        QTest::newRow("http error") << 2 << "";
        QTest::newRow("refused") << 0 << R"({"success":false,"message":"User not found"})";
        // Status 0 would mean a blocked account, but the refusal is looked at first, so the
        // session stays.
        QTest::newRow("refused with data")
            << 0 << R"({"success":false,"data":{"username":"X","status":0,"wallet":1}})";
        QTest::newRow("no data") << 0 << R"({"success":true,"message":"ok"})";
        QTest::newRow("data not an object") << 0 << R"({"success":true,"data":[1]})";
        // An unusable wallet drops the whole answer, so the valid name "X" is not taken either.
        QTest::newRow("wallet as text")
            << 0 << R"({"success":true,"data":{"username":"X","status":1,"wallet":"12"}})";
        QTest::newRow("wallet missing")
            << 0 << R"({"success":true,"data":{"username":"X","status":1}})";
        QTest::newRow("body not an object") << 0 << R"([])";
    }
    void answersThatChangeNothing() {
        QFETCH(int, failure);
        QFETCH(QString, body);
        TestApp t;
        t.start();
        storeSession(t);
        auto& p = t.ctx().states.get<ProfileViewModel>();
        // Values other than the starting ones, so that a reset to "TEST" and 0.00 would be noticed
        // as well as an overwrite.
        p.setUserName("DEMO1");
        p.setBalance(Wallet::fromPoints(40));
        p.profileApi(t.ctx());
        if (failure == 1) t.api.fail(ApiFailure::timeout());
        if (failure == 2) t.api.fail(ApiFailure::fromApp(BadRequestException("400")));
        if (failure == 0) t.api.replyText(body.toUtf8().constData());
        QCOMPARE(p.userName(), QString("DEMO1"));
        QCOMPARE(p.walletText(), QString("40.00"));
        QVERIFY(!t.ctx().notices.isShowing(Notices::Kind::Text));
        QVERIFY(t.prefs.values.contains("token"));
    }

    // No session is stored here, and without a user id the call ends before a request is made.
    void withoutAStoredUserNothingIsAsked() {
        TestApp t;
        t.start();
        t.ctx().states.get<ProfileViewModel>().profileApi(t.ctx());
        QCOMPARE(t.api.total, 0);
    }

    void blockedAccountEndsTheSession() {
        TestApp t;
        t.start();
        storeSession(t);
        // Two pages are open, so the test shows that the whole stack gives way to the login
        // screen.
        t.nav().pushNamedAndRemoveUntil("/somewhere");
        t.nav().pushNamed("/else");
        auto& p = t.ctx().states.get<ProfileViewModel>();
        p.profileApi(t.ctx());
        // The notice repeats the server's message, while the spoken sentence has its own wording.
        // The wallet of 1000 in this answer must not remain on show.
        t.api.reply(profile(R"("username":"BLOCKED1","status":0,"wallet":1000)", true,
                            R"("Your account is blocked, please contact admin")"));
        settle();
        QCOMPARE(t.nav().routeNames(), QStringList({"/login"}));
        QVERIFY(!t.prefs.values.contains("token"));
        QCOMPARE(t.prefs.values.value("device"), QString("dev-A"));
        QCOMPARE(noticeText(t), QString("Your account is blocked, please contact admin"));
        QVERIFY(spoke(t, "You are Blocked, please contact admin"));
        // The ended session's name and balance are not left for the next player to see.
        QCOMPARE(p.walletText(), QString("0.00"));
        QCOMPARE(p.userName(), QString("TEST"));
    }

    // The second instance only sends the request. Its answer goes to the instance held in the
    // application's states, which is the one other code gets from there, and the sender keeps its
    // starting name.
    void theSharedInstanceTakesTheAnswer() {
        TestApp t;
        t.start();
        storeSession(t);
        ProfileViewModel other(t.ctx());
        other.profileApi(t.ctx());
        t.api.reply(profile(R"("username":"DEMO2","status":1,"wallet":3000)"));
        QCOMPARE(t.ctx().states.get<ProfileViewModel>().userName(), QString("DEMO2"));
        QCOMPARE(other.userName(), QString("TEST"));
    }

    void localAdjustments() {
        TestApp t;
        t.start();
        auto& p = t.ctx().states.get<ProfileViewModel>();
        QSignalSpy changed(&p, &ProfileViewModel::changed);
        p.setBalance(*Wallet::fromJson(Json(5)));
        // The balance may go below zero: 5 less 10 gives -5, and adding 25 then gives 20. Nothing
        // is cut off at zero, or the sum would end at 25.
        p.deductBalance(10);
        QCOMPARE(p.walletText(), QString("-5.00"));
        p.addBalance(25);
        QCOMPARE(p.walletText(), QString("20.00"));
        QVERIFY(p.wallet() == 20);
        // One signal each for setting, deducting and adding.
        QCOMPARE(changed.count(), 3);
        // A later refresh replaces the local figure.
        storeSession(t);
        p.profileApi(t.ctx());
        // The server's figure is taken as it is and not added to the local 20.
        t.api.reply(profile(R"("username":"DEMO1","status":1,"wallet":12.75)"));
        QCOMPARE(p.walletText(), QString("12.75"));
    }
};

QTEST_MAIN(TestSessionProfile)
#include "test_session_profile.moc"
