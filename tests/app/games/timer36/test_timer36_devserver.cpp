// The Divi 36 controller against the real demo server on a fast clock: three rounds with bets
// placed through the board's operation, each submitted once, each result fetched once, the
// game number advancing, and the client's balance after every refresh equal to the server's.
#include "support/devserver_process.h"
#include "support/real_client.h"
#include "timer36_recording_api.h"
#include "timer36_test_support.h"

#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/net/network_api_services.h"
#include "app/session/user_view_model.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace kavra;
using namespace kavra::test;

class TestTimer36DevServer : public QObject {
    Q_OBJECT
private slots:
    void threeRoundsOfDivi36() {
        // 200 ms a tick: a round of 49 ticks takes about 10 s. The controller's delays are
        // scaled by the same factor, so they fall on the same ticks as in a real round.
        constexpr int kTickMs = 200;
        constexpr int kRounds = 3;
        DevServer server;
        QVERIFY2(server.start(kTickMs), qPrintable(server.error()));

        ServerDrivenApp rig(server, QSize(1280, 720));
        TestApp& t = rig.t;
        RecordingApi& api = rig.api;
        const QString userId = rig.signIn(QStringLiteral("timer36-e2e"));
        QVERIFY(!userId.isEmpty());

        // Every balance refresh of the client is checked against the server's own figure
        // (bets are taken at 4/1 and settled when status 2 begins).
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        profile.profileApi(t.ctx());
        QTRY_COMPARE_WITH_TIMEOUT(rig.serverAnswers, 1, 10000);

        t.ctx().states.registerFactory<Divi36Controller>([&] {
            return std::make_unique<Divi36Controller>(
                t.ctx(), Timer36Variant::divi36().scaled(kTickMs / 1000.0));
        });
        auto& c = t.ctx().states.get<Divi36Controller>();

        // As the screen does when it opens (the table asks for the last result itself).
        c.connectToServer(t.ctx());

        // Bets go on at 30/1 of each round, through the board's operation.
        const QList<timer36::BetList> plans{
            {{7, 10}, {40, 50}}, {{45, 100}, {0, 10}, {17, 5}}, {{228, 2}, {113, 50}, {43, 10}}};
        QList<int> betGames;
        QList<timer36::BetList> placed;
        int resultTicks = 0;
        QObject::connect(&c.channel(), &TimerChannel::tick, [&](int seconds, int status) {
            if (seconds == 8 && status == 2 && !placed.isEmpty()) ++resultTicks;
            if (seconds != 30 || status != 1 || c.gamesNo() == 0 || placed.size() == kRounds)
                return;
            QVERIFY(c.bets().empty());
            for (const auto& b : plans[placed.size()]) {
                c.chooseChip(static_cast<int>(b.amount));
                c.activeSingleBet(b.gameId, b.amount, t.ctx());
            }
            betGames << c.gamesNo();
            placed << c.bets();
        });

        // Done when the third round's result has been announced and the balance refreshed.
        QTRY_VERIFY_WITH_TIMEOUT(placed.size() == kRounds && c.gamesNo() == betGames.value(2) + 1 &&
                                     rig.balancesFetched() &&
                                     rig.clientAfterRefresh.size() >= 1 + 2 * kRounds,
                                 100000);
        c.disConnectToServer();

        QCOMPARE(placed, plans);
        QCOMPARE(betGames, (QList<int>{betGames[0], betGames[0] + 1, betGames[0] + 2}));
        QVERIFY(betGames[0] >= 13);

        // Each round's bets went once, for its own game, and the server took them.
        const auto posts = api.matching("POST", "/api/divi_36_bet");
        QCOMPARE(posts.size(), kRounds);
        for (int i = 0; i < kRounds; ++i) {
            QCOMPARE(posts[i].body["games_no"].dump(), Json(std::to_string(betGames[i])).dump());
            QCOMPARE(posts[i].body["bets"].dump(), timer36::toJson(plans[i]).dump());
            QVERIFY(posts[i].answer);
            QCOMPARE(json::text(*posts[i].answer, "message"),
                     QStringLiteral("Bet placed successfully"));
        }
        QCOMPARE(c.lastBets(), plans.last());

        // The result once per round (plus once on opening), and the game number moved on.
        const auto requests = api.matching("GET", "divi_36_last_result");
        QCOMPARE(requests.size(), 1 + resultTicks);
        QVERIFY(resultTicks >= kRounds);
        const auto& lastData = (*requests.last().answer)["data"];
        QCOMPARE(json::integer(lastData.back(), "games_no"), betGames[2]);
        QCOMPARE(json::integer(lastData.back(), "index"), c.resultIndex());

        // The client's balance after every refresh is the server's.
        QCOMPARE(rig.serverAfterRefresh.size(), rig.clientAfterRefresh.size());
        for (int i = 0; i < rig.clientAfterRefresh.size(); ++i) {
            QVERIFY(rig.serverAfterRefresh[i]);
            QCOMPARE(rig.clientAfterRefresh[i].text(), rig.serverAfterRefresh[i]->text());
        }
        // And the balance is the start less every stake plus every win, as the server's own
        // bet history (read raw) lists them, not a figure the client has just adopted.
        const auto history = serverAnswer(
            server.restUrl() + QStringLiteral("divi_36_bet_history?limit=50&user_id=") + userId);
        QVERIFY(history && (*history)["data"].is_array());
        QCOMPARE((*history)["data"].size(), size_t(8));  // the entries of the three plans
        double stakes = 0, wins = 0;
        for (const Json& row : (*history)["data"]) {
            stakes += Wallet::fromJson(row.value("amount", Json()))->toDouble();
            wins += Wallet::fromJson(row.value("win_amount", Json()))->toDouble();
        }
        QCOMPARE(stakes, 10.0 + 50 + 100 + 10 + 5 + 2 + 50 + 10);
        const auto start = rig.serverAfterRefresh.first();
        QVERIFY(start);
        const auto expected = Wallet::fromJson(Json(start->toDouble() - stakes + wins));
        QVERIFY(expected);
        QCOMPARE(profile.wallet().text(), expected->text());
        // Seven (scaled) seconds after the result request the table is cleared.
        QTRY_VERIFY_WITH_TIMEOUT(c.bets().empty(), 5000);
        QCOMPARE(c.totalBet(), 0);
    }
};

QTEST_MAIN(TestTimer36DevServer)
#include "test_timer36_devserver.moc"
