// The real client against the real demo server: DEMO1 sends points to DEMO2 through the
// transfer dialog, then DEMO2 accepts them on the transfer history page; both balances follow.
#include "support/real_client.h"

#include "app/lobby/dashboard_menu.h"
#include "app/lobby/dashboard_screen.h"
#include "app/lobby/point_transfer_history_page.h"
#include "app/lobby/point_transfer_page.h"
#include "app/session/logout.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"
#include "ui/box_button.h"
#include "ui/text_widget.h"

using namespace kavra;
using kavra::test::DevServer;
using kavra::test::RealClient;
using kavra::test::signIn;

namespace {

// Upper bound for each wait on the server. The waits end as soon as their condition holds, so a
// long limit costs time only when something fails.
constexpr int kWaitMs = 15000;

void tap(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Signs in and waits for the dashboard with the server's balance.
DashboardScreen* enter(RealClient& c, const QString& user) {
    // The route list must be exactly the login page before anything is typed. This holds for the
    // first sign-in and for the one after a logout.
    if (!QTest::qWaitFor([&] { return c.nav().routeNames() == QStringList({"/login"}); }, kWaitMs))
        return nullptr;
    signIn(c, user, "demo123");
    auto& profile = c.ctx().states.get<ProfileViewModel>();
    // Compares with the new name, so a name left over from the previous user does not end the wait
    // early.
    if (!QTest::qWaitFor([&] { return profile.userName() == user; }, kWaitMs)) return nullptr;
    return qobject_cast<DashboardScreen*>(c.nav().topPage());
}

// Matches all three cells, status included, so a row that is no longer "Pending" counts as gone.
// Returns null when nothing matches, which the test uses to wait both for the row to appear and
// for it to leave.
TransferRow* rowFrom(PointTransferHistoryPage* page, const QString& sender, const QString& amount) {
    for (TransferRow* r : page->receivedRows())
        if (r->cellTexts() == QStringList({sender, amount, "Pending"})) return r;
    return nullptr;
}

}  // namespace

class TestTransferE2e : public QObject {
    Q_OBJECT
private slots:
    void sendAndAccept() {
        // Declared before the client, so the client is destroyed first and the server outlives it.
        DevServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        RealClient c(server);
        auto& profile = c.ctx().states.get<ProfileViewModel>();

        DashboardScreen* dashboard = enter(c, "DEMO1");
        QVERIFY(dashboard);
        QCOMPARE(profile.walletText(), QString("5000.00"));
        dashboard->openMenu()->tap("Point Transfer");
        // value(0) yields null for an empty list, so a dialog that did not open fails the check
        // below instead of crashing.
        auto* dialog = qobject_cast<PointTransferPage*>(c.nav().dialogs().value(0));
        QVERIFY(dialog);

        // A wrong PIN is refused and the dialog keeps what was typed.
        QTest::keyClicks(dialog->userNameField(), "demo2");
        QTest::keyClicks(dialog->amountField(), "12.34");
        QTest::keyClicks(dialog->pinField(), "9999");
        tap(dialog->transferButton());
        QTRY_COMPARE_WITH_TIMEOUT(c.notice(Notices::Kind::DarkText), QString("Invalid PIN"),
                                  kWaitMs);
        QCOMPARE(c.nav().dialogs().size(), 1);
        // Only the PIN is retyped. The second attempt can succeed only if the dialog still holds
        // the name and amount.
        dialog->pinField()->clear();
        QTest::keyClicks(dialog->pinField(), "1234");
        tap(dialog->transferButton());
        QTRY_VERIFY_WITH_TIMEOUT(c.nav().dialogs().isEmpty(), kWaitMs);
        QCOMPARE(c.notice(Notices::Kind::DarkText), QString("Points transferred successfully"));
        // 5000.00 - 12.34 = 4987.66.
        QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), QString("4987.66"), kWaitMs);

        // The same client carries on as the second user, and the profile reference taken above is
        // used again after the logout.
        Logout::run(c.ctx());
        dashboard = enter(c, "DEMO2");
        QVERIFY(dashboard);
        // Still the opening balance: the points sent are not credited until DEMO2 accepts them.
        QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), QString("3000.00"), kWaitMs);
        dashboard->openMenu()->tap("Point History");
        auto* page = qobject_cast<PointTransferHistoryPage*>(c.nav().topPage());
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(rowFrom(page, "DEMO1", "12.34"), kWaitMs);
        tap(rowFrom(page, "DEMO1", "12.34"));
        tap(page->receiveButton());
        // 3000.00 + 12.34 = 3012.34.
        QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), QString("3012.34"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(page->messageLabel(), kWaitMs);
        QCOMPARE(page->messageLabel()->text(), QString("Points received successfully"));
        // Accepted transfers leave the list.
        QTRY_VERIFY_WITH_TIMEOUT(!rowFrom(page, "DEMO1", "12.34"), kWaitMs);
    }
};

QTEST_MAIN(TestTransferE2e)
#include "test_transfer_e2e.moc"
