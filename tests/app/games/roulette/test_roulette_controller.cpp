// The roulette round controller on fakes: a whole round as a transcript of what each tick
// makes happen, the bet rules in their order, the clearing operations and the colours.
#include "roulette_test_support.h"
#include "support/round_tables.h"

#include "app/games/roulette/roulette_bet_view_model.h"
#include "app/games/roulette/roulette_last_result_view_model.h"
#include "app/session/session_test_support.h"

#include <QTest>

using namespace kavra;
using namespace kavra::test;
using games::BetEntry;
using games::BetList;

namespace {

const QString kCoin = QStringLiteral("effects: play sounds/coin_splash.mp3");

qint64 amountOn(const RouletteWheelController& c, int code) {
    const BetEntry* b = games::findBet(c.bets(), code);
    return b ? b->amount : 0;
}

qint64 walletPoints(TestApp& t) {
    return t.ctx().states.get<ProfileViewModel>().wallet().wholePoints();
}

struct Round {
    TestApp t;
    RouletteWheelController* c = nullptr;
    std::unique_ptr<RouletteEffects> fx;
    explicit Round(qint64 wallet = 5000) {
        startRoulette(t, wallet);
        c = &t.ctx().states.get<RouletteWheelController>();
        c->connectToServer(t.ctx());
        // The table learns its game from the last result as it opens.
        answerOpening(t, "funroulette_last13_result", kRouletteResult);
        fx = std::make_unique<RouletteEffects>(t, *c);
    }
    void tick(int s, int status) {
        pushTick(t, s, status);
        fx->collect();
    }
    // Moves the clock into betting with `seconds` left, without a round opening.
    void at(int seconds, int status) {
        tick(seconds, status);
        fx->take();
    }
};

}  // namespace

class TestRouletteController : public QObject {
    Q_OBJECT
private slots:
    // One whole round, one tick a second, answered as the server would: what each tick (and
    // the second after it) makes happen.
    void roundAsTranscript() {
        Round r;
        RouletteWheelController& c = *r.c;
        c.setGamesNo(1235);

        QList<QPair<int, int>> ticks;
        for (int s = 52; s >= 1; --s) ticks << qMakePair(s, 1);
        for (int s = 10; s >= 0; --s) ticks << qMakePair(s, 2);
        ticks << qMakePair(52, 1);

        const QMap<QString, QStringList> expected{
            // Before the first spin phase seen, even the opening tick sounds.
            {"52/1", {"tick", "image assets/timer_36/pace_your_bets.png", "speak Place your bets"}},
            {"30/1", {"tick", kCoin, kCoin}},
            {"26/1", {"tick", "speak Last Call"}},
            {"9/1", {"tick", "speak No more bets"}},
            {"7/1",
             {"tick", "POST funroulet36_bet", "GET profile/7",
              "image assets/timer_36/bet_accepted.png", "speak Bet accepted successfully."}},
            // The tick sound starts and stops at once; a second later the wheel starts.
            {"1/1", {"tick", "background: play sounds/roulette_wheel_new.mp3", "wheel start"}},
            {"7/2", {"GET funroulette_last13_result?user_id=7", "wheel stop 9"}},
            // 4.8 s after the answer the wheel rests and the number is announced.
            // (The second word of the stop changes nothing for a wheel running out to it.)
            {"3/2", {"speak Win number is 17 black", "GET profile/7"}},
        };

        Json submitted;
        for (int i = 0; i < ticks.size(); ++i) {
            const auto [s, status] = ticks[i];
            const QString key = QStringLiteral("%1/%2").arg(s).arg(status);
            const bool nextRound = i == ticks.size() - 1;
            r.tick(s, status);
            if (key == "30/1") {
                c.setBetValue(10);
                c.activeSingleBet(17, 10, r.t.ctx());
                c.setBetValue(50);
                c.activeSingleBet(44, 50, r.t.ctx());
            }
            r.fx->collect();
            if (key == "7/1") {
                submitted = r.t.api.pending().body;
                r.t.api.replyTo("funroulet36_bet", Json::parse(R"({"success":true})"));
            }
            if (key == "7/2")
                r.t.api.replyTo("funroulette_last13_result", Json::parse(R"({"success":true,
                    "message":"ok","last_win_amount":360,"data":[
                    {"id":1,"games_no":1234,"number":"00","index":19,"status":0,"time":"a"},
                    {"id":2,"games_no":1235,"number":"17","index":9,"status":1,"time":"b"}]})"));
            r.fx->collect();
            if (!nextRound) r.t.timers.advance(1000);
            r.fx->collect();
            while (r.t.api.hasPending()) r.t.api.replyTo("profile/", kProfileAnswer);
            QStringList want = expected.value(key);
            // The tick sounds for every tick of status 1 after the opening one; never in the
            // spin phase and never in status 2.
            if (status == 1 && s != 52 && s != 1 && want.isEmpty()) want << "tick";
            if (nextRound)
                want = QStringList{"image assets/timer_36/pace_your_bets.png",
                                   "speak Place your bets"};
            QCOMPARE(r.fx->take(), want);

            if (key == "7/1") QVERIFY(c.betsConfirmed());
            if (key == "3/2") {
                QCOMPARE(c.gamesNo(), 1236);
                QCOMPARE(c.resultIndex(), 9);
                QCOMPARE(c.resultNumber().value_or(QString()), QStringLiteral("17"));
                QVERIFY(c.showResult());
                QCOMPARE(c.bets().size(), size_t(2));  // still on the table
                auto& results = r.t.ctx().states.get<RouletteLastResultViewModel>();
                QCOMPARE(results.lastResults().size(), size_t(2));
                QCOMPARE(results.winnerText(), QStringLiteral(" 360"));
            }
            if (key == "0/2") {  // seven seconds after the request
                QVERIFY(c.bets().empty());
                QCOMPARE(c.totalBet(), 0);
            }
        }
        QCOMPARE(QString::fromStdString(submitted.dump()),
                 QStringLiteral(R"({"user_id":"7","games_no":"1235","bets":[)"
                                R"({"game_id":17,"amount":10},{"game_id":44,"amount":50}]})"));
        QVERIFY(!c.betsConfirmed() && !c.showResult() && !c.spinPhase());
    }

    // The automatic submission runs once per round, and never without bets or once confirmed;
    // the result is requested once however often 7/2 repeats.
    void submissionAndRequestOncePerRound() {
        Round r;
        RouletteWheelController& c = *r.c;
        r.at(52, 1);
        r.tick(9, 1);
        r.tick(7, 1);
        QVERIFY(!r.t.api.hasPending());  // no bets: nothing sent
        r.at(30, 1);                     // (a clock that jumps back does not reopen betting)
        // It went round the end of a round unseen, though: the table asks which game is open.
        answerOpening(r.t, "funroulette_last13_result", kRouletteResult);
        c.setBetValue(5);
        c.activeSingleBet(3, 5, r.t.ctx());
        r.tick(7, 1);
        QVERIFY(!r.t.api.hasPending());  // already done this round
        r.tick(9, 1);
        answerOpening(r.t, "funroulette_last13_result", kRouletteResult);
        r.tick(7, 1);
        QCOMPARE(r.t.api.calls.size(), size_t(1));
        r.t.api.replyTo("funroulet36_bet", Json::parse(R"({"success":false})"));
        // Refused: the chip comes back with its debit, and the table says so.
        QVERIFY(!c.betsConfirmed());
        QVERIFY(c.bets().empty());
        QCOMPARE(noticeText(r.t), QString(games::kChipsReturnedNotice));
        r.tick(1, 1);
        r.tick(7, 2);
        r.tick(7, 2);
        QCOMPARE(r.t.api.calls.size(), size_t(1));
        QVERIFY(r.t.api.pending().url.contains("funroulette_last13_result"));
    }

    // activeSingleBet: each row sets up the table, taps once and expects what is said and
    // whether the stake landed.
    void betRules_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("chip");
        QTest::addColumn<qint64>("wallet");
        QTest::addColumn<qint64>("already");  // staked on the code before the tap
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("effects");
        QTest::addColumn<qint64>("after");  // on the code after the tap

        const QStringList waitToComplete{"image assets/timer_36/wait_to_complete.png",
                                         "speak Please wait to complete last game"};
        const QStringList tooSmall{"image assets/timer_36/gr_than_10.png",
                                   "speak GREATER THAN 10 RUPEES"};
        const QStringList coin{kCoin};
        const QStringList limit{QStringLiteral("speak Bet exceeds max limit of \u20B95000")};

        QTest::newRow("11 s left: accepted")
            << 11 << 1 << false << 10 << 5000LL << 0LL << 17 << coin << 10LL;
        QTest::newRow("10 s left: locked")
            << 10 << 1 << false << 10 << 5000LL << 0LL << 17 << waitToComplete << 0LL;
        QTest::newRow("status 2, 10 s: locked")
            << 10 << 2 << false << 10 << 5000LL << 0LL << 17 << waitToComplete << 0LL;
        QTest::newRow("status 2, 11 s: passes")
            << 11 << 2 << false << 10 << 5000LL << 0LL << 17 << coin << 10LL;
        QTest::newRow("before any tick: passes")
            << 0 << 0 << false << 10 << 5000LL << 0LL << 17 << coin << 10LL;
        QTest::newRow("confirmed first") << 5 << 1 << true << 0 << 0LL << 0LL << 17
                                         << QStringList{"speak Wait for Next Round"} << 0LL;
        QTest::newRow("no chip") << 30 << 1 << false << 0 << 5000LL << 0LL << 17
                                 << QStringList{"image assets/timer_36/please_select_chips.png",
                                                "speak Please select chips"}
                                 << 0LL;
        QTest::newRow("balance before the minimum")
            << 30 << 1 << false << 5 << 4LL << 0LL << 44
            << QStringList{"speak Not enough wallet balance!"} << 0LL;
        QTest::newRow("5 on Odd") << 30 << 1 << false << 5 << 5000LL << 0LL << 44 << tooSmall
                                  << 0LL;
        QTest::newRow("5 on 00") << 30 << 1 << false << 5 << 5000LL << 0LL << 55 << tooSmall << 0LL;
        QTest::newRow("5 on 0") << 30 << 1 << false << 5 << 5000LL << 0LL << 0 << coin << 5LL;
        QTest::newRow("5 on a number")
            << 30 << 1 << false << 5 << 5000LL << 0LL << 36 << coin << 5LL;
        QTest::newRow("5 on a split")
            << 30 << 1 << false << 5 << 5000LL << 0LL << 141 << coin << 5LL;
        QTest::newRow("10 on a column")
            << 30 << 1 << false << 10 << 5000LL << 0LL << 37 << coin << 10LL;
        QTest::newRow("full position")
            << 30 << 1 << false << 1 << 5000LL << 5000LL << 17 << limit << 5000LL;
        QTest::newRow("4000 + 1000 = 5000")
            << 30 << 1 << false << 1000 << 5000LL << 4000LL << 17 << coin << 5000LL;
        QTest::newRow("4000 + 5000 refused")
            << 30 << 1 << false << 5000 << 9000LL << 4000LL << 17 << limit << 4000LL;
    }
    void betRules() {
        QFETCH(int, seconds);
        QFETCH(int, status);
        QFETCH(bool, confirmed);
        QFETCH(int, chip);
        QFETCH(qint64, wallet);
        QFETCH(qint64, already);
        QFETCH(int, code);
        QFETCH(QStringList, effects);
        QFETCH(qint64, after);

        Round r(wallet + already);
        RouletteWheelController& c = *r.c;
        for (qint64 left = already; left > 0; left -= 1000) {
            c.setBetValue(1000);
            c.activeSingleBet(code, 1000, r.t.ctx());
        }
        if (seconds > 0 || status > 0) r.at(seconds, status);
        c.isManualBetCon(confirmed);
        c.setBetValue(chip);
        r.fx->take();
        const qint64 totalBefore = c.totalBet();
        c.activeSingleBet(code, chip, r.t.ctx());
        QCOMPARE(r.fx->take(), effects);
        QCOMPARE(amountOn(c, code), after);
        QCOMPARE(c.totalBet(), totalBefore + (after - already));
        QCOMPARE(walletPoints(r.t), wallet - (after - already));
    }

    // A second chip on a position adds to its entry; the list keeps the order of first bets.
    void betsKeepFirstOrder() {
        Round r;
        RouletteWheelController& c = *r.c;
        for (auto [code, chip] : {std::pair{17, 1}, {141, 5}, {17, 10}, {0, 50}}) {
            c.setBetValue(chip);
            c.activeSingleBet(code, chip, r.t.ctx());
        }
        QCOMPARE(c.bets(), (BetList{{17, 11}, {141, 5}, {0, 50}}));
        QCOMPARE(c.totalBet(), 66);
    }

    // "Specific Cancel Bet": the last position with its whole amount, once per round; it
    // works again seven seconds after the result request; after a logout reset it refuses.
    void clearLastBetOncePerRound() {
        Round r;
        RouletteWheelController& c = *r.c;
        const QString bar = QStringLiteral("bar 4000 ");
        c.clearLastBet(r.t.ctx());
        QCOMPARE(r.fx->take(), QStringList{bar + "No bets found to clear!"});
        for (auto [code, chip] : {std::pair{17, 10}, {141, 5}, {141, 50}}) {
            c.setBetValue(chip);
            c.activeSingleBet(code, chip, r.t.ctx());
        }
        r.fx->take();
        c.clearLastBet(r.t.ctx());
        QCOMPARE(r.fx->take(), QStringList{bar + "Last bet cleared successfully!"});
        QCOMPARE(c.bets(), (BetList{{17, 10}}));
        QCOMPARE(c.totalBet(), 10);
        QCOMPARE(walletPoints(r.t), 4990);
        c.clearLastBet(r.t.ctx());
        QCOMPARE(r.fx->take(), QStringList{bar + "You can clear bet only once!"});
        QCOMPARE(c.bets().size(), size_t(1));

        r.at(7, 2);
        r.t.timers.advance(6999);
        c.clearLastBet(r.t.ctx());
        QCOMPARE(r.fx->take(), QStringList{bar + "You can clear bet only once!"});
        r.t.timers.advance(1);
        QVERIFY(c.bets().empty() && c.totalBet() == 0 && !c.lastBetCleared());
        // That chip was never sent: the clearing gives it back.
        QCOMPARE(walletPoints(r.t), 5000);

        r.at(30, 1);
        c.setBetValue(10);
        c.activeSingleBet(5, 10, r.t.ctx());
        c.clearAllData();
        QVERIFY(c.bets().empty() && c.totalBet() == 0 && c.selectedChip() == 0);
        QCOMPARE(walletPoints(r.t), 4990);  // nothing credited back
        r.fx->take();
        c.clearLastBet(r.t.ctx());
        QCOMPARE(r.fx->take(), QStringList{bar + "You can clear bet only once!"});
    }

    void clearAllCreditsBack() {
        Round r;
        RouletteWheelController& c = *r.c;
        for (auto [code, chip] : {std::pair{17, 10}, {141, 500}, {44, 50}}) {
            c.setBetValue(chip);
            c.activeSingleBet(code, chip, r.t.ctx());
        }
        c.isManualBetCon(true);
        c.clearLastBet(r.t.ctx());
        c.clearAll(r.t.ctx());
        QVERIFY(c.bets().empty());
        QCOMPARE(c.totalBet(), 0);
        QCOMPARE(walletPoints(r.t), 5000);
        QVERIFY(c.lastBetCleared() && c.betsConfirmed());  // left as they were
    }

    void colours_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("00") << "00" << QColor(Qt::green);
        QTest::newRow("0") << "0" << QColor(Qt::green);
        QTest::newRow("black shown white") << "28" << QColor(Qt::white);
        QTest::newRow("red") << "9" << QColor(Qt::red);
        QTest::newRow("missing") << "37" << QColor(Qt::gray);
        QTest::newRow("empty") << "" << QColor(Qt::gray);
    }
    void colours() {
        QFETCH(QString, number);
        QFETCH(QColor, colour);
        QCOMPARE(RouletteWheelController::getColorFromResult(number, roulette::wheelNumbers()),
                 colour);
    }

    // The wheel table holds each of 0, 00 and 1..36 once, coloured as the board colours them.
    void wheelTableIsComplete() {
        const auto& wheel = roulette::wheelNumbers();
        QSet<QString> seen;
        const QSet<int> red{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
        for (const auto& e : wheel) {
            seen.insert(e.no);
            const int n = e.no.toInt();
            const QString want = (e.no == "0" || e.no == "00") ? "green"
                                 : red.contains(n)             ? "red"
                                                               : "black";
            QCOMPARE(e.co, want);
        }
        QCOMPARE(seen.size(), 38);
        QCOMPARE(wheel[19].no, QStringLiteral("00"));
        QCOMPARE(roulette::coins().size(), size_t(8));
        QCOMPARE(roulette::coins()[7].value, 5000);
    }
};

QTEST_MAIN(TestRouletteController)
#include "test_roulette_controller.moc"
