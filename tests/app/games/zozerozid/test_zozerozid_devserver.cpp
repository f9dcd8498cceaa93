// One round of the ten-number wheel game against the real demo server on a fast clock, with a
// forced winning number: sign in, open the game from the lobby card, bet on two numbers by
// clicks, let the round run, take the win and check the wallet on the server, on the table and
// in the lobby's app bar.
#include "support/real_client.h"

#include "app/games/common/exit_popup.h"
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/zozerozid/zozerozid_states.h"
#include "app/games/zozerozid/zozerozid_table.h"
#include "app/games/zozerozid/zozerozid_view_models.h"
#include "app/games/zozerozid/zozerozid_widgets.h"
#include "app/lobby/dashboard_app_bar.h"
#include "app/lobby/dashboard_game_card.h"
#include "app/lobby/dashboard_screen.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/typed_registry.h"

#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

constexpr int kWaitMs = 20000;
constexpr int kTickMs = 100;  // a round of 70 ticks in 7 s
constexpr int kForced = 3;

void click(QWidget* w, QPoint at = {}) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

}  // namespace

class TestZozErozidDevServer : public QObject {
    Q_OBJECT
private slots:
    void roundWithAForcedWin() {
        DevServer server;
        server.extraArguments = {QStringLiteral("--zoz-number"), QString::number(kForced)};
        QVERIFY2(server.start(kTickMs), qPrintable(server.error()));
        RealClient c(server);
        const QString userId = signInToLobby(c, "DEMO1", "demo123", kWaitMs);
        QVERIFY2(!userId.isEmpty(), "DEMO1 did not reach the lobby");

        // The game's delays follow the server's fast clock.
        registerZozErozidStates(c.ctx().states, c.ctx(),
                                ZozErozidTiming{}.scaled(kTickMs / 1000.0));
        auto& controller = c.ctx().states.get<ZozErozidController>();
        auto& results = c.ctx().states.get<FunLastResultViewModel>();
        auto& profile = c.ctx().states.get<ProfileViewModel>();

        // The lobby's third card opens the table.
        auto* dashboard = qobject_cast<DashboardScreen*>(c.nav().topPage());
        QVERIFY(dashboard);
        QTRY_VERIFY_WITH_TIMEOUT(dashboard->cards().size() == 3, kWaitMs);
        click(dashboard->cards()[2]);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ZozErozid*>(c.nav().topPage()), kWaitMs);
        auto* screen = qobject_cast<ZozErozid*>(c.nav().topPage());
        QTRY_VERIFY_WITH_TIMEOUT(controller.isConnected(), kWaitMs);

        // Early in a betting phase: 10 on the forced number and 5 on another, by clicks.
        QTRY_VERIFY_WITH_TIMEOUT(controller.timerStatus() == 1 && controller.timerBetTime() >= 25 &&
                                     controller.timerBetTime() <= 50,
                                 kWaitMs);
        const auto wallet0 = walletOnServer(server, userId);
        QVERIFY(wallet0);
        click(screen->leftTray(), screen->leftTray()->chipRect(2).center().toPoint());  // 10
        click(screen->cell(kForced));
        click(screen->leftTray(), screen->leftTray()->chipRect(1).center().toPoint());  // 5
        click(screen->cell(8));
        QCOMPARE(controller.amountOn(kForced), 10);
        QCOMPARE(controller.amountOn(8), 5);
        QCOMPARE(controller.totalBet(), 15);

        // The round runs: the bets go at 5/1, the wheel stops on a sector of the number and the
        // win is shown, waiting to be taken.
        QTRY_VERIFY_WITH_TIMEOUT(results.showResult() && results.winAmount() > 0, kWaitMs);
        QCOMPARE(results.winAmount(), 10 * 9);
        QVERIFY(results.winNumber() == std::optional<qint64>(kForced));
        QVERIFY(results.results().front().number == std::optional<qint64>(kForced));
        QCOMPARE(*results.results().front().index % 10, kForced);
        QCoreApplication::processEvents();
        QVERIFY(screen->takeButton()->blinking());
        QVERIFY(screen->cell(kForced)->highlighted());
        const auto afterBets = walletOnServer(server, userId);
        QVERIFY(afterBets);
        QCOMPARE(afterBets->text(), Wallet::fromPoints(wallet0->wholePoints() - 15).text());

        // Take it; a second tap right after is refused by the server and credits nothing.
        click(screen->takeButton());
        click(screen->takeButton());
        QTRY_VERIFY_WITH_TIMEOUT(results.winAmount() == 0 && !results.showResult(), kWaitMs);
        const Wallet expected = Wallet::fromPoints(wallet0->wholePoints() - 15 + 90);
        QTRY_COMPARE_WITH_TIMEOUT(walletOnServer(server, userId)->text(), expected.text(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), expected.text(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(screen->scoreText(), expected.text(), kWaitMs);
        QTest::qWait(3 * kTickMs);
        QCOMPARE(walletOnServer(server, userId)->text(), expected.text());

        // Back in the lobby, the app bar shows the same balance.
        screen->openExitConfirmation();
        auto* popup = qobject_cast<games::ExitPopUp*>(c.nav().dialogs().value(0));
        QVERIFY(popup);
        popup->tapYes();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardScreen*>(c.nav().topPage()), kWaitMs);
        auto* lobby = qobject_cast<DashboardScreen*>(c.nav().topPage());
        QTRY_COMPARE_WITH_TIMEOUT(lobby->appBar()->shownBalance(), expected.text(), kWaitMs);
        QVERIFY(!controller.isConnected());
    }
};

QTEST_MAIN(TestZozErozidDevServer)
#include "test_zozerozid_devserver.moc"
