// One roulette round against the real demo server on a fast clock, as a player plays it: sign
// in, open the table from the lobby's first card, pick a chip and bet by clicks on a number, a
// split and the black diamond, and let the round run. The server draws a fixed number, so the
// test knows what every position wins. Checked: what the server recorded of the bets, the
// announced number and the marked cell, the win shown, and the balance equal to the server's.
#include "support/real_client.h"

#include "app/games/roulette/roulette_board_layouter.h"
#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_board.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/roulette/roulette_wheel_screen.h"
#include "app/lobby/dashboard_game_card.h"
#include "app/lobby/dashboard_screen.h"
#include "app/session/profile_view_model.h"
#include "app/session/user_view_model.h"
#include "app/shell/typed_registry.h"

#include <QSet>
#include <QTest>

using namespace kavra;
using namespace kavra::test;
using Kind = games::BoardLayouter::Kind;

namespace {

constexpr int kWaitMs = 20000;
constexpr int kTickMs = 100;  // a round of 63 ticks in 6.3 s
constexpr int kForced = 17;   // black, in the middle row of column 6

// A click where a player would click: delivered to whatever widget lies under the window point,
// so a layer over the board would take it instead.
bool clickAt(QWidget& window, QPoint windowPoint) {
    QWidget* target = window.childAt(windowPoint);
    if (!target) return false;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, windowPoint));
    return true;
}

QPoint windowPointOf(QWidget& window, RouletteWheelBoard& board, int code, Kind kind) {
    const auto* spot = board.rouletteLayouter().spot(code, kind);
    return spot ? board.mapTo(&window, board.toWidget(spot->centre()).toPoint()) : QPoint(-1, -1);
}

}  // namespace

class TestRouletteDevServer : public QObject {
    Q_OBJECT
private slots:
    void oneRoundByClicks() {
        DevServer server;
        server.extraArguments = {QStringLiteral("--roulette-number"), QString::number(kForced)};
        QVERIFY2(server.start(kTickMs), qPrintable(server.error()));
        RealClient c(server);
        const QString userId = signInToLobby(c, "DEMO1", "demo123", kWaitMs);
        QVERIFY2(!userId.isEmpty(), "DEMO1 did not reach the lobby");

        // The round's delays follow the server's fast clock.
        QVERIFY(!c.ctx().states.isCreated<RouletteWheelController>());
        registerRouletteStates(c.ctx().states, c.ctx(),
                               roulette::Timing{}.scaled(kTickMs / 1000.0));
        auto& controller = c.ctx().states.get<RouletteWheelController>();
        auto& profile = c.ctx().states.get<ProfileViewModel>();

        // The lobby's first card opens the table.
        auto* dashboard = qobject_cast<DashboardScreen*>(c.nav().topPage());
        QVERIFY(dashboard);
        QTRY_VERIFY_WITH_TIMEOUT(!dashboard->cards().empty(), kWaitMs);
        DashboardGameCard* card = dashboard->cards()[0];
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), kWaitMs);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->cardRect().center());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<RouletteWheel*>(c.nav().topPage()), kWaitMs);
        auto* screen = qobject_cast<RouletteWheel*>(c.nav().topPage());
        RouletteWheelBoard& board = *screen->board();

        // Early in a betting phase, once the game number is known: chip 10 from the tray, then
        // a number, the split 17/20 and the black diamond, each by a click at its window point.
        QTRY_VERIFY_WITH_TIMEOUT(controller.gamesNo() > 0 && controller.timerStatus() == 1 &&
                                     controller.timerBetTime() >= 20 &&
                                     controller.timerBetTime() <= 45,
                                 kWaitMs);
        const auto wallet0 = walletOnServer(server, userId);
        QVERIFY(wallet0);
        QCOMPARE(profile.wallet().text(), wallet0->text());
        const int betGame = controller.gamesNo();
        // Said from here on (the round in play when the table opened is announced too).
        const qsizetype saidBefore = c.audio.log.size();
        QWidget* chip = screen->chipButton(10);
        QVERIFY(chip);
        QVERIFY(clickAt(c.window, chip->mapTo(&c.window, chip->rect().center())));
        QCOMPARE(controller.selectedChip(), 10);
        QVERIFY(clickAt(c.window, windowPointOf(c.window, board, kForced, Kind::Number)));
        QVERIFY(clickAt(c.window, windowPointOf(c.window, board, 141, Kind::Inside)));
        QVERIFY(clickAt(c.window, windowPointOf(c.window, board, roulette::kBlack, Kind::Outside)));
        QCOMPARE(controller.bets(), (games::BetList{{kForced, 10}, {141, 10}, {46, 10}}));
        QCOMPARE(screen->totalText(), QStringLiteral("Total Bet: 30"));
        QCOMPARE(screen->balanceText(), Wallet::fromPoints(wallet0->wholePoints() - 30).text());
        // All three went in this round's betting time, for the game the table shows.
        QCOMPARE(controller.gamesNo(), betGame);
        QVERIFY(controller.timerStatus() == 1 && controller.timerBetTime() > 10);

        // Sent by itself at 7/1 and accepted; the server took the stake.
        QTRY_VERIFY_WITH_TIMEOUT(controller.betsConfirmed(), kWaitMs);
        QCOMPARE(screen->confirmText(), QStringLiteral("Bet Accepted"));

        // The result is announced when the wheel has run out, the next game is up, and the
        // number's cell is marked.
        QTRY_VERIFY_WITH_TIMEOUT(controller.showResult() && controller.gamesNo() == betGame + 1,
                                 kWaitMs);
        QCOMPARE(controller.resultNumber(), std::optional<QString>(QString::number(kForced)));
        QVERIFY(board.markedCell() == std::optional<int>(kForced));
        const QStringList said = c.audio.log.mid(saidBefore).filter(QStringLiteral("speak Win"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].endsWith(QStringLiteral("speak Win number is 17 black")),
                 qPrintable(said[0]));
        QCOMPARE(screen->resultsShown().last(), QString::number(kForced));

        // The server's record: each entry once, for the game that was played, settled on 17:
        // the number returns 36 times its stake, the split 18 times, black twice.
        const auto history =
            serverGet(server, QStringLiteral("funroulet_bet_history?limit=5&user_id=") + userId);
        QVERIFY(history);
        QCOMPARE(json::integer(*history, "result_count").value_or(-1), qint64(3));
        QSet<QString> rows;
        for (const Json& r : (*history)["data"]) {
            QCOMPARE(json::integer(r, "games_no").value_or(-1), qint64(betGame));
            QCOMPARE(json::text(r, "win_number").value_or(QString()), QString::number(kForced));
            QCOMPARE(json::integer(r, "amount").value_or(-1), qint64(10));
            const auto won = Wallet::fromJson(r.value("win_amount", Json()));
            QVERIFY(won);
            rows << QStringLiteral("%1:%2")
                        .arg(json::integer(r, "game_id").value_or(-1))
                        .arg(won->text());
        }
        QCOMPARE(rows, (QSet<QString>{"17:360.00", "141:180.00", "46:20.00"}));
        QCOMPARE(screen->winnerText(), QStringLiteral(" 560"));

        // The balance shown is the server's: the stake gone, the win paid.
        const Wallet expected = Wallet::fromPoints(wallet0->wholePoints() - 30 + 560);
        QCOMPARE(walletOnServer(server, userId)->text(), expected.text());
        QTRY_COMPARE_WITH_TIMEOUT(profile.wallet().text(), expected.text(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(screen->balanceText(), expected.text(), kWaitMs);
    }
};

QTEST_MAIN(TestRouletteDevServer)
#include "test_roulette_devserver.moc"
