// The ten-number wheel game's round controller and view models on fakes: a whole round as a
// transcript of effects, the phase table's rows, bets, the take, the last result, the history,
// the inactivity logout on virtual time, and malformed answers and ticks.
#include "zozerozid_test_support.h"

#include "app/session/session_test_support.h"
#include "app/session/user_view_model.h"

#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

const QString kChip = QStringLiteral("effects: play sounds/placechip.mp3");

Json lastResultAnswer(int index, int number, qint64 win) {
    Json j = Json::object();
    j["message"] = "ok";
    j["status"] = 200;
    j["last_game_no"] = 12;
    j["last_win_amount"] = win;
    j["win_number"] = number;
    j["game_status"] = 1;
    j["data"] = Json::array();
    j["data"].push_back(Json{{"id", 12},
                             {"game_id", nullptr},
                             {"games_no", 12},
                             {"number", number},
                             {"status", 1},
                             {"time", "t"},
                             {"index", index}});
    j["data"].push_back(Json{{"id", 11}, {"games_no", 11}, {"number", 4}, {"index", 4}});
    return j;
}

void bet(TestApp& t, ZozErozidController& c, int number, int chip) {
    c.setSelectedCoin(chip);
    c.isBoolAccept(true);
    c.activeFunBet(number, chip, t.ctx());
}

}  // namespace

class TestZozErozidController : public QObject {
    Q_OBJECT
private slots:
    // One whole round, one tick a second, answered as the server would: what each tick (and the
    // second after it) makes happen.
    void roundTickByTick() {
        TestApp t;
        auto& c = startZoz(t);
        connectLive(t, c);
        ZozEffects fx(t, c);

        QList<QPair<int, int>> round;
        for (int s = 60; s >= 1; --s) round << qMakePair(s, 1);
        for (int s = 10; s >= 1; --s) round << qMakePair(s, 2);

        const QMap<QString, QStringList> expected{
            {"30/1", {kChip, kChip}},
            {"5/1",
             {"message Please Bet to Start Game . Minimum Bet=5", "POST zoz_erozid_bet",
              "GET profile/7", "message Bet placed successfully",
              "speak Bet Accepted successfully"}},
            {"10/2",
             {"message Bet Time is Over", "wheel start", "background: play sounds/movechakra.mp3"}},
            {"8/2", {"GET fun_last_result?user_id=7", "wheel stop 13"}},
            // Five seconds after the answer.
            {"4/2",
             {"speak Win Number is 3", "message Congratulations You Win",
              "message Please Collect Your Amount"}},
            {"2/2", {"GET profile/7", "message Bet Time is Over"}},
        };

        Json sent;
        for (const auto& [s, st] : round) {
            const QString tick = QStringLiteral("%1/%2").arg(s).arg(st);
            pushTick(t, s, st);
            QCOMPARE(c.timerBetTime(), s);
            QCOMPARE(c.timerStatus(), st);
            if (tick == "30/1") {
                bet(t, c, 7, 5);
                bet(t, c, 7, 5);
            }
            fx.collect();
            if (tick == "5/1") {
                sent = t.api.pending().body;
                t.api.replyTo("zoz_erozid_bet",
                              Json::parse(R"({"status":200,"message":"Bet placed successfully"})"));
            }
            if (tick == "8/2") t.api.replyTo("fun_last_result", lastResultAnswer(13, 3, 90));
            fx.collect();
            t.timers.advance(1000);
            fx.collect();
            while (t.api.hasPending()) t.api.replyTo("profile/", kProfileAnswer);
            QCOMPARE(fx.take(), expected.value(tick));

            if (tick == "5/1") {
                QVERIFY(c.roundSubmitted());
                QVERIFY(c.betsLocked());  // by the acceptance
                QVERIFY(c.timerBlink());
                QVERIFY(!c.acceptPending());
            }
            if (tick == "10/2") QVERIFY(c.centerGif() && !c.timerBlink());
            if (tick == "4/2") QVERIFY(!c.centerGif());
            if (tick == "2/2") QVERIFY(!c.roundSubmitted() && !c.betsLocked());
        }
        QCOMPARE(QString::fromStdString(sent.dump()),
                 QStringLiteral(R"({"user_id":"7","bets":[{"game_id":7,"amount":10}]})"));
        // The table is empty after (1, 2), and the win waits: the clearing 3 s later leaves it.
        QVERIFY(c.bets().empty());
        QCOMPARE(c.totalBet(), 0);
        auto& results = t.ctx().states.get<FunLastResultViewModel>();
        t.timers.advance(3000);
        QCOMPARE(results.winAmount(), 90);
        QVERIFY(results.showResult());
        QVERIFY(results.winNumber() == std::optional<qint64>(3));
        QCOMPARE(results.results().size(), size_t(2));
        // The settling ticks put their own line back over the call to collect.
        QCOMPARE(c.message(), QStringLiteral("Bet Time is Over"));
    }

    // The automatic submission goes once per round, re-armed by (2, 2) or (1, 2); an empty
    // table sends nothing; "Bet Ok" does not stop it.
    void submissionOncePerRound() {
        TestApp t;
        auto& c = startZoz(t);
        connectLive(t, c);
        // Bet submissions sent so far (the settling ticks also refresh the profile).
        int sentBefore = 0;
        const auto posts = [&] {
            int n = sentBefore;
            for (const auto& call : t.api.calls) n += call.url.contains("zoz_erozid_bet") ? 1 : 0;
            return n;
        };
        pushTick(t, 5, 1);  // empty table
        QCOMPARE(posts(), 0);
        QCOMPARE(c.message(), QStringLiteral("Please Bet to Start Game . Minimum Bet=5"));
        QVERIFY(c.timerBlink() && !c.betsLocked());

        pushTick(t, 30, 1);
        bet(t, c, 2, 10);
        c.sendBetsNow(t.ctx());  // "Bet Ok": sent at once, the table locks before the answer
        QVERIFY(c.betsLocked());
        QCOMPARE(posts(), 1);
        c.sendBetsNow(t.ctx());  // a second "Bet Ok" while it is out sends nothing
        bet(t, c, 2, 10);        // nor does a chip join the list on its way
        QCOMPARE(c.amountOn(2), 10);
        pushTick(t, 5, 1);  // the list is out: the close does not send it again
        QCOMPARE(posts(), 1);
        t.api.replyTo("zoz_erozid_bet", Json::parse(R"({"status":200,"message":"ok"})"));
        ++sentBefore;  // answered, so no longer among the pending calls
        QVERIFY(c.betsLocked());
        pushTick(t, 5, 1);  // taken by the server: never sent twice
        QCOMPARE(posts(), 1);
        pushTick(t, 2, 2);
        pushTick(t, 1, 2);
        QVERIFY(c.bets().empty());
        QCOMPARE(walletOf(t), 4990);  // the server holds the 10; nothing is credited

        // The next round sends by itself at the close; a refusal gives the chip back, unlocks
        // the table and says why.
        pushTick(t, 30, 1);
        bet(t, c, 3, 1);
        pushTick(t, 5, 1);
        QCOMPARE(posts(), 2);
        t.api.replyTo("zoz_erozid_bet",
                      Json::parse(R"({"status":400,"message":"Betting is closed"})"));
        ++sentBefore;
        QVERIFY(!c.betsLocked());
        QCOMPARE(c.message(), QStringLiteral("Betting is closed"));
        QVERIFY(c.bets().empty());
        QCOMPARE(walletOf(t), 4990);
        QCOMPARE(noticeText(t, Notices::Kind::DarkText), QStringLiteral("Betting is closed"));
        pushTick(t, 5, 1);
        QCOMPARE(posts(), 2);
    }

    void placingChips_data() {
        QTest::addColumn<qint64>("wallet");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("chip");
        QTest::addColumn<int>("taps");
        QTest::addColumn<qint64>("onSeven");
        QTest::addColumn<qint64>("walletAfter");
        QTest::addColumn<QStringList>("effects");
        QTest::newRow("three chips of 5 on 7") << qint64(5000) << true << 5 << 3 << qint64(15)
                                               << qint64(4985) << QStringList{kChip, kChip, kChip};
        QTest::newRow("chip above the balance")
            << qint64(40) << true << 50 << 1 << qint64(0) << qint64(40)
            << QStringList{kChip, "speak Not enough wallet balance!"};
        QTest::newRow("disconnected")
            << qint64(5000) << false << 5 << 2 << qint64(0) << qint64(5000) << QStringList{};
    }
    void placingChips() {
        QFETCH(qint64, wallet);
        QFETCH(bool, connected);
        QFETCH(int, chip);
        QFETCH(int, taps);
        TestApp t;
        auto& c = startZoz(t, wallet);
        c.connectToServer(t.ctx());
        if (connected) t.live.last()->push(QStringLiteral("connect"));
        ZozEffects fx(t, c);
        t.timers.advance(1000);
        for (int i = 0; i < taps; ++i) bet(t, c, 7, chip);
        QTEST(c.amountOn(7), "onSeven");
        QCOMPARE(c.totalBet(), c.amountOn(7));
        QCOMPARE(c.bets().size(), size_t(c.amountOn(7) > 0 ? 1 : 0));
        QTEST(walletOf(t), "walletAfter");
        QTEST(fx.take(), "effects");
        // Every tap restarts the inactivity timer, connected or not: 60000 s from the last tap.
        t.timers.advance(qint64(60000) * 1000 - 1);
        QVERIFY(c.inactivityTimerRunning());
    }

    void cancelGivesBack() {
        TestApp t;
        auto& c = startZoz(t, 100);
        connectLive(t, c);
        bet(t, c, 3, 5);
        bet(t, c, 4, 10);
        QCOMPARE(walletOf(t), 85);
        c.clearAll(t.ctx());
        QCOMPARE(walletOf(t), 100);
        QVERIFY(c.bets().empty());
        QCOMPARE(c.totalBet(), 0);
    }

    // 60000 seconds without activity sign the player out from whatever screen shows, with the
    // pending bets given back first; the timer is left stopped.
    void inactivityLogout() {
        TestApp t;
        auto& c = startZoz(t, 100);
        connectLive(t, c);
        auto* connection = t.live.last();
        bet(t, c, 3, 5);
        t.nav().pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
        t.timers.advance(qint64(30000) * 1000);
        bet(t, c, 4, 5);  // restarts it
        t.timers.advance(qint64(59999) * 1000);
        QVERIFY(t.ctx().states.get<UserViewModel>().getUser());
        t.timers.advance(1000);
        QCOMPARE(t.nav().routeNames(), QStringList{"/login"});
        QVERIFY(!t.ctx().states.get<UserViewModel>().getUser());
        // The unsent chips went back to no one: the balance shown is the next sign-in's.
        QCOMPARE(walletOf(t), 0);
        QVERIFY(c.bets().empty());
        QCOMPARE(c.totalBet(), 0);
        QVERIFY(!c.isConnected());
        QVERIFY(!c.inactivityTimerRunning());
        QVERIFY(connection->calls.contains("disconnect"));
    }

    void leavingTheTable() {
        TestApp t;
        auto& c = startZoz(t, 100);
        connectLive(t, c);
        bet(t, c, 3, 5);
        c.leaveTable(t.ctx());
        QCOMPARE(walletOf(t), 100);
        QVERIFY(!c.isConnected());
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
        // Opening again makes a new connection; a second open while connected makes none.
        const size_t made = t.live.made.size();
        connectLive(t, c);
        c.connectToServer(t.ctx());
        QCOMPARE(t.live.made.size(), made + 1);
    }

    // Take: a win of 0 still asks and the answer changes nothing; a real take clears the win and
    // the table. One take at a time, on show while it is out: a double tap sends once.
    void takingTheWin() {
        TestApp t;
        auto& c = startZoz(t, 100);
        connectLive(t, c);
        auto& results = t.ctx().states.get<FunLastResultViewModel>();
        ZozEffects fx(t, c);

        c.takeAmount(t.ctx());
        fx.collect();
        QVERIFY(c.takeInFlight());
        QCOMPARE(t.api.pending().body.dump(), std::string(R"({"user_id":"7","amount":0})"));
        t.api.reply(Json::parse(R"({"status":200,"message":"Amount added successfully"})"));
        QVERIFY(!c.takeInFlight());
        QCOMPARE(c.message(), QString());
        fx.take();

        c.requestLastResult(false, t.ctx());
        t.api.reply(lastResultAnswer(3, 3, 90));
        t.timers.advance(5000);
        pushTick(t, 30, 1);  // the server's ticks went on meanwhile
        fx.take();
        QVERIFY(results.showResult());
        bet(t, c, 5, 10);
        c.takeAmount(t.ctx());
        c.takeAmount(t.ctx());  // a double tap
        fx.collect();
        QCOMPARE(t.api.calls.size(), size_t(1));
        QVERIFY(t.api.pending(0).body["amount"] == Json(90));
        QCOMPARE(c.message(), QString::fromUtf8(ZozErozidController::kTakingMessage));
        t.api.reply(Json::parse(R"({"status":200,"message":"Amount added successfully"})"));
        t.api.replyTo("profile/", kProfileAnswer);
        QVERIFY(!c.takeInFlight());
        QCOMPARE(results.winAmount(), 0);
        QVERIFY(!results.showResult());
        QVERIFY(c.bets().empty());
        QCOMPARE(c.message(), QStringLiteral("Amount added successfully"));
        QVERIFY(!t.api.hasPending());
        QCOMPARE(fx.take(),
                 (QStringList{kChip, "message Collecting your amount…", "POST takeamount",
                              "GET profile/7", "message Amount added successfully",
                              "speak Amount added successfully"}));
        QCOMPARE(walletOf(t), 4990);  // the server's figure
    }

    void lastResultAnswers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("effects");
        QTest::addColumn<qint64>("win");
        QTest::newRow("status 200 with empty data")
            << R"({"status":200,"last_win_amount":50,"data":[]})" << QStringList{} << qint64(0);
        QTest::newRow("status 200 without data")
            << R"({"status":200,"last_win_amount":50})" << QStringList{} << qint64(0);
        QTest::newRow("refused") << R"({"status":404,"message":"User not found"})"
                                 << QStringList{"text User not found"} << qint64(0);
        QTest::newRow("not an object") << R"([1,2])" << QStringList{} << qint64(0);
        // Learned quietly (the table opening), a result does not drive the wheel.
        QTest::newRow("no win")
            << R"({"status":200,"win_number":6,"data":[{"number":6,"index":16}]})" << QStringList{}
            << qint64(0);
    }
    void lastResultAnswers() {
        QFETCH(QString, answer);
        TestApp t;
        auto& c = startZoz(t);
        connectLive(t, c);
        c.setMessage(QStringLiteral("Bet Time is Over"));
        ZozEffects fx(t, c);
        c.requestLastResult(false, t.ctx());
        fx.collect();
        fx.take();
        t.api.reply(Json::parse(answer.toStdString()));
        t.timers.advance(5000);
        QTEST(fx.take(), "effects");
        QTEST(t.ctx().states.get<FunLastResultViewModel>().winAmount(), "win");
        QVERIFY(!t.ctx().states.get<FunLastResultViewModel>().showResult());
    }

    // After an untaken win, a result without one shows 0 and moves the highlight; the show flag
    // stays until a take.
    void laterResultWithoutWin() {
        TestApp t;
        auto& c = startZoz(t);
        connectLive(t, c);
        auto& results = t.ctx().states.get<FunLastResultViewModel>();
        c.requestLastResult(true, t.ctx());
        t.api.reply(lastResultAnswer(3, 3, 50));
        t.timers.advance(5000);
        QCOMPARE(results.winAmount(), 50);
        c.requestLastResult(true, t.ctx());
        t.api.reply(lastResultAnswer(18, 8, 0));
        t.timers.advance(5000);
        QCOMPARE(results.winAmount(), 0);
        QVERIFY(results.winNumber() == std::optional<qint64>(8));
        QVERIFY(results.showResult());
        // Three seconds after (1, 2) the table clears only while no win waits.
        bet(t, c, 1, 5);
        results.setWinAmount(50);
        pushTick(t, 1, 2);
        bet(t, c, 1, 5);
        t.timers.advance(3000);
        QCOMPARE(c.amountOn(1), 5);
        results.setWinAmount(0);
        pushTick(t, 1, 2);
        bet(t, c, 1, 5);
        t.timers.advance(3000);
        QVERIFY(c.bets().empty());
    }

    // Ticks that do not decode are dropped and the channel stays open.
    void malformedTicks_data() {
        QTest::addColumn<QString>("payload");
        QTest::newRow("float") << R"({"timerBetTime":5.5,"timerStatus":1})";
        QTest::newRow("text number") << R"({"timerBetTime":"5","timerStatus":1})";
        QTest::newRow("not json") << R"(five)";
        QTest::newRow("missing") << R"({"timerStatus":1})";
    }
    void malformedTicks() {
        QFETCH(QString, payload);
        TestApp t;
        auto& c = startZoz(t);
        connectLive(t, c);
        pushTick(t, 30, 1);
        t.live.last()->pushText(QStringLiteral("zor_zozerozid"), payload.toStdString());
        QCOMPARE(c.timerBetTime(), 30);
        QVERIFY(c.isConnected());
        QVERIFY(!t.live.last()->calls.contains("disconnect"));
        pushTick(t, 5, 1);
        QCOMPARE(c.timerBetTime(), 5);
        QVERIFY(c.timerBlink());
    }

    void history_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("no user") << false << QString() << int(Status::ERROR)
                                 << "User not found. Please login again.";
        QTest::newRow("wrong shape")
            << true << R"({"status":200,"data":{"a":1}})" << int(Status::ERROR)
            << "The game history has an unknown shape";
        QTest::newRow("refused") << true << R"({"status":401,"message":"User not found"})"
                                 << int(Status::ERROR) << "User not found";
        QTest::newRow("empty") << true << R"({"status":200,"message":"ok","data":[]})"
                               << int(Status::COMPLETED) << "";
        QTest::newRow("rows") << true << R"({"message":"ok","status":200,"result_count":2,"data":[
            {"games_no":4,"win_number":3,"amount":10,"win_amount":"90.00"},
            {"games_no":3,"win_number":1,"amount":"5","win_amount":"0.00"}]})"
                              << int(Status::COMPLETED) << "";
    }
    void history() {
        QFETCH(bool, signedIn);
        QFETCH(QString, answer);
        TestApp t;
        startZoz(t);
        if (!signedIn) t.prefs.values.remove(QStringLiteral("token"));
        FunBetHistoryViewModel vm(t.ctx());
        vm.funBetHistoryApi();
        if (signedIn) {
            QVERIFY(vm.response().status == Status::LOADING);
            QVERIFY(t.api.pending().url.endsWith("/api/fun_bet_history?user_id=7&limit=10"));
            t.api.reply(Json::parse(answer.toStdString()));
        }
        QTEST(int(vm.response().status), "status");
        if (vm.response().status == Status::ERROR) QTEST(*vm.response().message, "text");
        if (vm.response().data && vm.response().data->data && !vm.response().data->data->empty()) {
            const auto& rows = *vm.response().data->data;
            QVERIFY(rows[0].isWin());
            QVERIFY(!rows[1].isWin());
            QCOMPARE(*rows[0].amount, QStringLiteral("10"));
            // Written back with the same keys in the same order.
            QCOMPARE(QString::fromStdString(vm.response().data->toJson().dump()),
                     QString::fromStdString(Json::parse(answer.toStdString()).dump())
                         .replace(R"("amount":10)", R"("amount":"10")"));
        }
    }

    void lastResultModelKeepsKeyOrder() {
        const Json j = lastResultAnswer(13, 3, 90);
        const auto m = FunLastResultModel::fromJson(j);
        QVERIFY(m);
        QCOMPARE(QString::fromStdString(m->toJson().dump()), QString::fromStdString(j.dump()));
    }
};

QTEST_MAIN(TestZozErozidController)
#include "test_zozerozid_controller.moc"
