// The Timer 36 tables against the real demo server on a fast clock, as a player plays them:
// Divi 36 opened from the lobby's card by a click, Zevar 36 by its route; chips placed by
// clicks on a number, a split and an outside field through the board's projection; two rounds
// played. Checked: what the server recorded of the submissions, the announced result, the
// marker on the winning number, and the balance equal to the server's after every refresh.
#include "support/devserver_process.h"
#include "timer36_recording_api.h"
#include "timer36_test_support.h"

#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_bottom_bar.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_result_display.h"
#include "app/games/timer36/timer36_top_panel.h"
#include "app/games/timer36/timer36_view.h"
#include "app/lobby/dashboard_game_card.h"
#include "app/lobby/dashboard_screen.h"
#include "app/session/user_view_model.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace kavra;
using namespace kavra::test;
using Kind = games::BoardLayouter::Kind;

namespace {

// 150 ms a tick: a Divi 36 round (49 ticks) takes about 7 s, a Zevar 36 round (63) about 9 s.
// The controller's delays are scaled alike, so they fall on the same ticks as in play.
constexpr int kTickMs = 150;
constexpr int kRounds = 2;

QPoint screenPointOf(TestApp& t, Timer36Board& board, int code, Kind kind) {
    const auto* spot = board.boardLayouter().spot(code, kind);
    return board.mapTo(t.window.get(), board.toWidget(spot->centre()).toPoint());
}

// A click where a player would click: delivered to the widget under the window point.
bool clickAt(TestApp& t, QPoint windowPoint) {
    QWidget* target = t.window->childAt(windowPoint);
    if (!target) return false;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(t.window.get(), windowPoint));
    return true;
}

}  // namespace

class TestTimer36ScreenE2e : public QObject {
    Q_OBJECT
private slots:
    void twoRounds_data() {
        QTest::addColumn<bool>("zevar");
        QTest::newRow("divi36 from the lobby card") << false;
        QTest::newRow("zevar36 by its route") << true;
    }
    void twoRounds() {
        QFETCH(bool, zevar);
        DevServer server;
        QVERIFY2(server.start(kTickMs), qPrintable(server.error()));

        ServerDrivenApp rig(server, QSize(1920, 1080));
        TestApp& t = rig.t;
        RecordingApi& api = rig.api;
        NetworkApiServices& own = rig.own;
        const QString userId = rig.signIn(t.device.id);
        QVERIFY(!userId.isEmpty());
        t.prefs.values.insert(QStringLiteral("device"), t.device.id);  // the lobby checks it
        auto& profile = t.ctx().states.get<ProfileViewModel>();

        const Timer36Variant scaled =
            (zevar ? Timer36Variant::zevar36() : Timer36Variant::divi36()).scaled(kTickMs / 1000.0);
        if (zevar)
            t.ctx().states.registerFactory<Zevar36Controller>(
                [&] { return std::make_unique<Zevar36Controller>(t.ctx(), scaled); });
        else
            t.ctx().states.registerFactory<Divi36Controller>(
                [&] { return std::make_unique<Divi36Controller>(t.ctx(), scaled); });

        t.nav().pushNamedAndRemoveUntil("/dashboard");
        QTRY_VERIFY(qobject_cast<DashboardScreen*>(t.nav().topPage()));
        auto* dashboard = qobject_cast<DashboardScreen*>(t.nav().topPage());
        if (zevar) {
            QVERIFY(t.nav().pushNamed("/zevar36"));
        } else {
            // The second card is Divi 36.
            DashboardGameCard* card = dashboard->cards()[1];
            QTRY_VERIFY(card->isVisible());
            QTest::mouseClick(card, Qt::LeftButton, {}, card->cardRect().center());
        }
        QTRY_VERIFY(qobject_cast<Timer36View*>(t.nav().topPage()));
        auto* view = qobject_cast<Timer36View*>(t.nav().topPage());
        QCOMPARE(view->objectName(),
                 zevar ? QStringLiteral("Zevar36View") : QStringLiteral("Divi36View"));
        Timer36Controller& c = view->controller();
        QCOMPARE(c.variant().delays.announceMs, scaled.delays.announceMs);
        Timer36Board& board = view->board();

        // At 30/1 of the next rounds: chip 10 from the chip row, then a number, a split and an
        // outside field, each by a click at its screen point.
        QList<int> betGames;
        QList<timer36::BetList> placed;
        bool clicksLanded = true;
        QObject::connect(&c.channel(), &TimerChannel::tick, [&](int seconds, int status) {
            if (seconds != 30 || status != 1 || c.gamesNo() == 0 || placed.size() == kRounds)
                return;
            clicksLanded &= clickAt(t, screenPointOf(t, board, 2, Kind::Chip));
            clicksLanded &= clickAt(t, screenPointOf(t, board, 17, Kind::Number));
            clicksLanded &= clickAt(t, screenPointOf(t, board, 101, Kind::Inside));
            clicksLanded &= clickAt(t, screenPointOf(t, board, 41, Kind::Outside));
            betGames << c.gamesNo();
            placed << c.bets();
        });

        // Done when the last round's result has been announced and the balance refreshed.
        QTRY_VERIFY_WITH_TIMEOUT(placed.size() == kRounds &&
                                     c.gamesNo() == betGames.value(kRounds - 1) + 1 &&
                                     c.showResult() && rig.balancesFetched(),
                                 60000);
        QVERIFY(clicksLanded);
        const timer36::BetList plan{{17, 10}, {101, 10}, {41, 10}};
        QCOMPARE(placed, (QList<timer36::BetList>{plan, plan}));
        QCOMPARE(betGames, (QList<int>{betGames[0], betGames[0] + 1}));

        // The server's record of the submissions: once per round, for its own game.
        const QString prefix = zevar ? "zevar_36" : "divi_36";
        const auto posts = api.matching("POST", "/api/" + prefix + "_bet");
        QCOMPARE(posts.size(), kRounds);
        for (int i = 0; i < kRounds; ++i) {
            QCOMPARE(posts[i].body["games_no"].dump(), Json(std::to_string(betGames[i])).dump());
            QCOMPARE(posts[i].body["bets"].dump(), timer36::toJson(plan).dump());
            QVERIFY(posts[i].answer);
            QCOMPARE(json::text(*posts[i].answer, "message"),
                     QStringLiteral("Bet placed successfully"));
        }
        const auto history =
            fetch(own, server.restUrl() + prefix + "_bet_history?limit=50&user_id=" + userId);
        QVERIFY(history);
        QCOMPARE(json::integer(*history, "result_count"), 3 * kRounds);

        // The announced result of each round, and the marker on the last winning number.
        const auto requests = api.matching("GET", prefix + "_last_result");
        QStringList announced;
        for (const QString& line : t.audio.log)
            if (line.contains("Win number is ")) announced << line.section("Win number is ", 1);
        // The round in play when the table opened is announced too.
        QVERIFY(announced.size() >= kRounds);
        const Json& last = (*requests.last().answer)["data"].back();
        QCOMPARE(json::integer(last, "games_no"), betGames.last());
        const int number = static_cast<int>(json::integer(last, "number").value_or(-1));
        const auto at = timer36::wheelIndexOf(number, c.wheelNumbers());
        QVERIFY(at);
        QCOMPARE(announced.last(), QString::number(number) + " " + c.wheelNumbers()[*at].co);
        QCOMPARE(c.resultIndex(), *at);
        QVERIFY(board.markerRect().has_value());
        QVERIFY(!view->topPanel().winningNumber().text().isEmpty());
        QCOMPARE(view->topPanel().winningNumber().text(), QString::number(number));

        // The client's balance after every refresh is the server's. The history fetch above ran
        // the event loop, so a refresh may have come in since; wait for its server figure too.
        QTRY_VERIFY_WITH_TIMEOUT(rig.balancesFetched(), 10000);
        QVERIFY(rig.clientAfterRefresh.size() >= 2 * kRounds);
        for (int i = 0; i < rig.clientAfterRefresh.size(); ++i) {
            QVERIFY(rig.serverAfterRefresh[i]);
            QCOMPARE(rig.clientAfterRefresh[i].text(), rig.serverAfterRefresh[i]->text());
        }
        QCOMPARE(view->bottomBar().balanceText(), profile.wallet().text());
    }
};

QTEST_MAIN(TestTimer36ScreenE2e)
#include "test_timer36_screen_e2e.moc"
