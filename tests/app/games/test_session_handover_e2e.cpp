// One player's table never passes to the next. Against the real demo server on a fast clock,
// per table: DEMO1 puts chips on the table, the account signs in on another machine (the
// server pushes the new device to the live device check, which ends the session here), DEMO2
// signs in on the same client and opens the same table. The table is empty, the lobby shows
// DEMO2's own balance, and once the round's submission second has passed the server holds
// DEMO2's wallet untouched: nothing of DEMO1's was sent as DEMO2's bet. DEMO1's chips were never
// sent either, so DEMO1's wallet is untouched too.
#include "support/e2e_tables.h"

#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

constexpr int kWaitMs = 20000;
constexpr int kTickMs = 100;

}  // namespace

class TestSessionHandoverE2e : public QObject {
    Q_OBJECT
private slots:
    void theNextPlayerFindsAnEmptyTable_data() {
        QTest::addColumn<int>("table");
        for (size_t i = 0; i < e2eTables().size(); ++i)
            QTest::newRow(e2eTables()[i].name) << int(i);
    }
    void theNextPlayerFindsAnEmptyTable() {
        QFETCH(int, table);
        const E2eTable& t = e2eTables()[size_t(table)];
        DevServer server;
        server.extraArguments = {QStringLiteral("--test-control")};
        QVERIFY2(server.start(kTickMs), qPrintable(server.error()));
        RealClient c(server);
        const QString demo1 = signInToLobby(c, "DEMO1", "demo123", kWaitMs);
        QVERIFY2(!demo1.isEmpty(), "DEMO1 did not reach the lobby");
        t.registerStates(c, kTickMs);
        RoundController& controller = t.controller(c);
        const auto demo1Wallet = walletOnServer(server, demo1);
        QVERIFY(demo1Wallet);

        // DEMO1: twenty in chips on the table, early in a betting phase.
        QVERIFY(openE2eTable(c, t, kWaitMs));
        QVERIFY(waitForBetting(c, t, kWaitMs));
        t.place(c, 3, 10);
        t.place(c, 7, 10);
        QCOMPARE(t.book(c).total(), qint64(20));

        // The account signs in on another machine; the device check ends the session here.
        Json login = Json::object();
        login["username"] = "DEMO1";
        login["password"] = "demo123";
        login["device_id"] = "another-machine";
        const auto answer = serverPost(server, QStringLiteral("login"), login);
        QVERIFY(answer && answer->value("success", false));
        QTRY_COMPARE_WITH_TIMEOUT(c.nav().routeNames(), QStringList({"/login"}), kWaitMs);
        QVERIFY(t.book(c).empty());

        // DEMO2 on the same client, at the same table.
        const QString demo2 = signInToLobby(c, "DEMO2", "demo123", kWaitMs);
        QVERIFY2(!demo2.isEmpty(), "DEMO2 did not reach the lobby");
        const auto demo2Wallet = walletOnServer(server, demo2);
        QVERIFY(demo2Wallet);
        auto& profile = c.ctx().states.get<ProfileViewModel>();
        QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), demo2Wallet->text(), kWaitMs);
        QVERIFY(openE2eTable(c, t, kWaitMs));
        QVERIFY(t.book(c).empty());

        // A whole betting phase and its submission second go by.
        QTRY_VERIFY_WITH_TIMEOUT(controller.timerStatus() == 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(controller.timerStatus() == 2, kWaitMs);
        QTest::qWait(5 * kTickMs);
        QVERIFY(t.book(c).empty());
        QCOMPARE(serverBets(server, demo2, t.game)->accepted, 0);
        QCOMPARE(walletOnServer(server, demo2)->text(), demo2Wallet->text());
        QCOMPARE(walletOnServer(server, demo1)->text(), demo1Wallet->text());
        QCOMPARE(profile.walletText(), demo2Wallet->text());
    }
};

QTEST_MAIN(TestSessionHandoverE2e)
#include "test_session_handover_e2e.moc"
