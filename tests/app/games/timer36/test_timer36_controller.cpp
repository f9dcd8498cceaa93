// The Timer 36 round controller on fakes: the Divi 36 phase table tick by tick, the bet
// operations with their checks and messages, and the fixed tables.
#include "support/round_tables.h"
#include "timer36_test_support.h"

#include "app/games/timer36/timer36_bet_view_model.h"
#include "app/games/timer36/timer36_last_result_view_model.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace kavra;
using namespace kavra::test;
using timer36::BetEntry;
using timer36::BetList;

// Lets a BetList stand as a column of a QTest data table and be read back with QFETCH, as the
// doubling test does. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(kavra::timer36::BetList)

namespace {

// The sound of a tap on the table. The betting test expects it ahead of the outcome in each row,
// refusals included, so it is kept apart from the rows' own effects.
const QString kCoin = QStringLiteral("effects: play sounds/coin_splash.mp3");

// Splits "8/2" into {8, 2}: the seconds left, then the status, 1 while bets are open and 2 while
// the result is shown. Text that is not a number becomes 0 through toInt, so a mistyped tick reads
// as second 0 and does not stop the test.
QPair<int, int> parseTick(const QString& s) {
    return {s.section('/', 0, 0).toInt(), s.section('/', 1, 1).toInt()};
}

// Speaks on the Divi 36 event, so it moves that controller alone; the Zevar 36 test builds its own
// push on zor_zevar36.
void pushTick(TestApp& t, const QString& tick) {
    const auto [seconds, status] = parseTick(tick);
    pushTimerTick(t, QStringLiteral("zor_divi36"), seconds, status);
}

// Places `total` points on `code` with the largest chips that fit.
void place(Timer36Controller& c, AppContext& ctx, int code, qint64 total) {
    // Largest chip first: 97000 becomes 32 chips of 3000 and one of 1000, and 30 becomes three of
    // 10. The smallest chip is 2, so a remainder of 1 is left unplaced without a word; callers
    // pass amounts the chips can make up.
    for (int chip : {3000, 1000, 500, 100, 50, 10, 5, 2}) {
        while (total >= chip) {
            // The last chip used stays selected afterwards, so a test that goes on to tap must
            // choose its own chip first.
            c.chooseChip(chip);
            c.activeSingleBet(code, chip, ctx);
            // The chip is counted off whether or not the controller accepted it, so the loop ends
            // even when bets are refused. Callers must therefore have the balance for the total,
            // and call this before the table is locked or confirmed.
            total -= chip;
        }
    }
}

// Reads one entry of the position and gives 0 when there is none. It is no sum: after a repeat has
// left two entries on a code, compare the whole bet list or totalBet() instead.
qint64 amountOn(const Timer36Controller& c, int code) {
    const BetEntry* b = timer36::findBet(c.bets(), code);
    return b ? b->amount : 0;
}

// The answer to the profile requests during the whole-round test. 4990 is the starting 5000 less
// the one bet of 10, so the refreshed balance agrees with what the controller has already taken
// off.
const Json kProfile =
    Json::parse(R"({"success":true,"data":{"username":"DEMO1","status":1,"wallet":4990}})");

}  // namespace

// Tests that need a controller build their own TestApp, so no bets, timers or waiting requests
// pass from one to the next. Time is the fake clock in t.timers: a delay runs out only when a test
// advances it.
class TestTimer36Controller : public QObject {
    Q_OBJECT
private slots:
    // The round's result answered before the wheels' delayed start: the stop is kept, and the
    // wheels start and run out to it at once instead of spinning on into the next round. A
    // new round forgets it, so the next spin is not ended by the old result.
    void aResultBeforeTheWheelsStartIsKept() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        c.connectToServer(t.ctx());
        // Connecting makes the table ask for the last result. That request is answered here first,
        // so the reply given after 8/2 belongs to the round's own request.
        answerOpening(t, "_36_last_result", kTimer36Result);
        Timer36Effects fx(t, c);
        // 1/1 only arms the delayed wheel start. No fake time passes before the answer below,
        // which puts the stop ahead of the start.
        pushTick(t, "1/1");
        pushTick(t, "8/2");
        t.api.replyTo("divi_36_last_result", Json::parse(R"({"success":true,"data":[
            {"id":13,"games_no":13,"number":29,"index":7,"status":1,"time":"b"}]})"));
        // The stop is signalled as soon as the result is known, although no wheel turns yet; the
        // controller has to remember it for the start that is still to come.
        QCOMPARE(fx.take().filter(QRegularExpression("^wheel ")), QStringList({"wheel stop 7"}));
        t.timers.advance(c.variant().delays.wheelStartMs);
        // Both come out of the same advance: the late start is followed at once by the kept stop,
        // which leaves wheelSpinning() false.
        QCOMPARE(fx.take().filter(QRegularExpression("^wheel ")),
                 QStringList({"wheel start", "wheel stop 7"}));
        QVERIFY(!c.wheelSpinning());

        // The next round spins until its own result.
        pushTick(t, "40/1");
        // The 40/1 before this opened a new round and dropped the kept stop. Had it survived, this
        // start would be followed by "wheel stop 7" again and the wheel would stand still before
        // its result.
        pushTick(t, "1/1");
        t.timers.advance(c.variant().delays.wheelStartMs);
        QCOMPARE(fx.take().filter(QRegularExpression("^wheel ")), QStringList({"wheel start"}));
        QVERIFY(c.wheelSpinning());
    }

    // One whole Divi 36 round, one tick a second, answered by the server as it would: what
    // each tick (and the second that follows it) makes happen.
    void diviRoundTickByTick() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        c.connectToServer(t.ctx());
        answerOpening(t, "_36_last_result", kTimer36Result);
        // Fixes the game number that the round carries: the bets go out for game 13, and the
        // result for game 13 moves the number on to 14.
        c.setGamesNo(13);
        Timer36Effects fx(t, c);

        // Fifty ticks: 40 to 1 with status 1, 8 to 0 with status 2, and the 40/1 that opens the
        // next round. The last has the same text as the first, so the loop tells it apart by its
        // place in the list.
        QStringList round;
        for (int s = 40; s >= 1; --s) round << QStringLiteral("%1/1").arg(s);
        for (int s = 8; s >= 0; --s) round << QStringLiteral("%1/2").arg(s);
        round << QStringLiteral("40/1");

        // Keyed by tick, with the effects in the order they must happen. A tick that is not listed
        // looks up as an empty list, so the test also proves that the remaining ticks are silent.
        const QMap<QString, QStringList> expected{
            {"40/1", {"image assets/timer_36/pace_your_bets.png", "speak Please your bets"}},
            {"30/1", {kCoin}},
            {"20/1", {"image assets/timer_36/last_call.png", "speak Last Call"}},
            {"5/1", {"image assets/timer_36/no_more_bets.png", "speak No more bets"}},
            {"4/1",
             {"POST divi_36_bet", "GET profile/7", "image assets/timer_36/bet_accepted.png",
              "speak Bet accepted successfully."}},
            {"1/1", {"background: play sounds/blue_wheel.mp3", "wheel start"}},
            {"8/2", {"GET divi_36_last_result?user_id=7", "wheel stop 7"}},
            // 5.8 s after the result arrived.
            {"3/2", {"speak Win number is 29 black", "GET profile/7"}},
        };

        // Keeps the body of the bet request from 4/1 until after the loop, when it is compared as
        // text.
        Json submitted;
        for (int i = 0; i < round.size(); ++i) {
            const QString& tick = round[i];
            const bool nextRound = i == round.size() - 1;
            pushTick(t, tick);
            QCOMPARE(c.timerBetTime(), parseTick(tick).first);
            // The bet goes in at 30 seconds, well before the lock that starts at 10. Its coin
            // sound is the one effect expected for this tick.
            if (tick == "30/1") {
                c.chooseChip(10);
                c.activeSingleBet(7, 10, t.ctx());
            }
            fx.collect();
            if (tick == "4/1") {
                // The body is read while the request is still waiting; the reply on the next line
                // settles it, and the profile request comes after that.
                submitted = t.api.pending().body;
                t.api.replyTo("divi_36_bet", Json::parse(R"({"success":true})"));
            }
            if (tick == "8/2")
                t.api.replyTo("divi_36_last_result", Json::parse(R"({"success":true,
                    "message":"ok","last_win_amount":360,"data":[
                    {"id":12,"games_no":12,"number":3,"index":2,"status":0,"time":"a"},
                    {"id":13,"games_no":13,"number":29,"index":7,"status":1,"time":"b"}]})"));
            // Effects are gathered after the push, after the server's answers and after the second
            // that follows, so each comparison covers one tick together with its second. That is
            // why "wheel start", due 1000 ms after 1/1, is listed under 1/1.
            fx.collect();
            // The closing 40/1 gets no second of its own, so what is compared there is what the
            // tick itself causes.
            if (!nextRound) t.timers.advance(1000);
            fx.collect();
            while (t.api.hasPending()) t.api.replyTo("profile/", kProfile);
            const QStringList expectedNow =
                nextRound ? QStringList{"image assets/timer_36/pace_your_bets.png",
                                        "speak Please your bets"}
                          : expected.value(tick);
            QCOMPARE(fx.take(), expectedNow);

            // The flags as the round moves on.
            if (tick == "5/1") QVERIFY(c.bettingClosed() && c.hideValue());
            // True by now because the reply above has been handled within this same tick.
            if (tick == "4/1") QVERIFY(c.betsConfirmed());
            // The answer came at 8/2, taken as 0 ms. The push of 3/2 is at 5000 ms and its second
            // ends at 6000 ms, so the announcement at 5800 ms falls inside it.
            if (tick == "3/2") {
                QCOMPARE(c.gamesNo(), 14);
                // 7 is a place on the wheel, not the number drawn: counting from 0 in the wheel
                // order, place 7 holds 29, the number that is announced.
                QCOMPARE(c.resultIndex(), 7);
                QVERIFY(c.showResult() && !c.hideValue());
                QCOMPARE(c.bets().size(), size_t(1));  // still on the table
            }
            // 2/2 is pushed 6000 ms after 8/2 and its second ends at 7000 ms, exactly when the
            // table is cleared.
            if (tick == "2/2") {  // seven seconds after the result request
                QVERIFY(c.bets().empty());
                QCOMPARE(c.totalBet(), 0);
            }
        }
        // Compared as text, so the order of the fields and their types are fixed too: user_id and
        // games_no are strings, game_id and amount are numbers.
        QCOMPARE(QString::fromStdString(submitted.dump()),
                 QStringLiteral(
                     R"({"user_id":"7","games_no":"13","bets":[{"game_id":7,"amount":10}]})"));
        // The accepted bets outlive the clearing of the table, because repeatBet() places them
        // again in a later round.
        QCOMPARE(c.lastBets(), (BetList{{7, 10}}));
        // The next round opens for bets again.
        QVERIFY(!c.betsConfirmed() && !c.bettingClosed() && !c.showResult());
        QCOMPARE(t.ctx().states.get<Divi36LastResultViewModel>().resultData().size(), size_t(2));
    }

    // Submission and result request happen once a round, whatever ticks repeat.
    void submissionAndRequestOncePerRound_data() {
        QTest::addColumn<bool>("withBet");
        QTest::addColumn<bool>("confirmedByHand");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<int>("posts");
        QTest::addColumn<int>("resultRequests");
        QTest::newRow("no bets, nothing sent")
            << false << false << QStringList{"5/1", "4/1"} << 0 << 0;
        QTest::newRow("bets sent once")
            << true << false << QStringList{"5/1", "4/1", "4/1", "3/1"} << 1 << 0;
        // The flag is set directly and no request is made for it, so 0 posts shows that 4/1 leaves
        // a confirmed table alone.
        QTest::newRow("confirmed by hand, not sent again")
            << true << true << QStringList{"5/1", "4/1"} << 0 << 0;
        QTest::newRow("repeated 8/2 asks once")
            << false << false << QStringList{"1/1", "8/2", "8/2"} << 0 << 1;
        // The second 1/1 is what allows another request; without it, as in the row above, a
        // repeated 8/2 is ignored.
        QTest::newRow("next round asks again")
            << false << false << QStringList{"1/1", "8/2", "1/1", "8/2"} << 0 << 2;
        QTest::newRow("8/2 before any 1/1 asks") << false << false << QStringList{"8/2"} << 0 << 1;
        // (The step from 40/2 to 5/2 went over 8/2 unseen: the table asks which game is open,
        // but sends nothing.)
        QTest::newRow("other pairs do nothing")
            << true << false << QStringList{"4/2", "8/1", "40/2", "5/2", "1/2"} << 0 << 1;
    }
    void submissionAndRequestOncePerRound() {
        QFETCH(bool, withBet);
        QFETCH(bool, confirmedByHand);
        QFETCH(QStringList, ticks);
        QFETCH(int, posts);
        QFETCH(int, resultRequests);
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        c.connectToServer(t.ctx());
        answerOpening(t, "_36_last_result", kTimer36Result);
        // Placed before the ticks, since several rows go straight to seconds at which the table no
        // longer takes bets.
        if (withBet) place(c, t.ctx(), 7, 10);
        if (confirmedByHand) c.isManualBetCon(true);
        // No request is answered and no time passes between the ticks, so sending once cannot
        // depend on the server having replied.
        for (const QString& tick : ticks) pushTick(t, tick);
        int sent = 0, asked = 0;
        // Each bool adds 0 or 1. The bet address is matched by its end, while the result address
        // carries a user_id query after its name and so needs contains().
        for (const auto& call : t.api.calls) {
            sent += call.url.endsWith("divi_36_bet");
            asked += call.url.contains("divi_36_last_result");
        }
        QCOMPARE(sent, posts);
        QCOMPARE(asked, resultRequests);
    }

    // The wheel start and the table clear are the controller's own timers: they fire after the
    // screen has gone (the channel closed).
    void delaysOutliveTheScreen() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        c.connectToServer(t.ctx());
        answerOpening(t, "_36_last_result", kTimer36Result);
        place(c, t.ctx(), 7, 10);
        QSignalSpy started(&c, &Timer36Controller::wheelStartRequested);
        pushTick(t, "1/1");
        pushTick(t, "8/2");
        c.disConnectToServer();
        // The wheel start is due at 1000 ms: nothing at 999, one signal a millisecond later. The
        // channel is already closed, so only the controller's own timer can bring it.
        t.timers.advance(999);
        QCOMPARE(started.count(), 0);
        t.timers.advance(1);
        QCOMPARE(started.count(), 1);
        // 1000 + 5999 = 6999 ms after 8/2 the bet is still there; one more millisecond reaches
        // 7000 and the table is cleared.
        t.timers.advance(5999);
        QCOMPARE(c.bets().size(), size_t(1));
        t.timers.advance(1);
        QVERIFY(c.bets().empty());
    }

    // Zevar 36 plays round after round on its own clock (52 to 1 betting, 10 to 0 result):
    // three rounds, each with a bet accepted for its own game number, a result that advances
    // the game number, and a table that opens again for the next round.
    void zevarPlaysRoundAfterRound() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Zevar36Controller>();
        // Opening, the table asks for the last result: its game number.
        c.connectToServer(t.ctx());
        t.api.replyTo("zevar_36_last_result", Json::parse(R"({"success":true,"data":[
            {"games_no":12,"number":5,"index":18,"status":0}]})"));
        // The last game played was 12, so the table is open for 13.
        QCOMPARE(c.gamesNo(), 13);
        Timer36Effects fx(t, c);
        const auto push = [&t](int s, int st) {
            t.live.last()->pushText("zor_zevar36",
                                    QStringLiteral(R"({"timerBetTime":%1,"timerStatus":%2})")
                                        .arg(s)
                                        .arg(st)
                                        .toStdString());
        };
        // The wheel order's numbers for the three results: 26, 3 and 0.
        const int resultIndex[] = {1, 2, 0};
        QStringList bodies;
        for (int round = 0; round < 3; ++round) {
            // Games 13, 14 and 15: each must follow from the result before it, since the test
            // never sets the number itself.
            const int game = 13 + round;
            for (int s = 52; s >= 1; --s) {
                push(s, 1);
                if (s == 30) {
                    c.chooseChip(10);
                    // A different position each round, 7, 8 and 9, so the three request bodies can
                    // be told apart. A bet left over from the round before would make the size 2
                    // on the next line.
                    c.activeSingleBet(7 + round, 10, t.ctx());
                    QCOMPARE(c.bets().size(), size_t(1));
                }
                if (s == 4) {
                    // Here the bet request is the newest call. It has to be read before the reply,
                    // because accepting the bets may add calls behind it.
                    bodies << QString::fromStdString(t.api.calls.back().body.dump());
                    t.api.replyTo("zevar_36_bet", Json::parse(R"({"success":true})"));
                    QVERIFY(c.betsConfirmed());
                }
                t.timers.advance(1000);
            }
            for (int s = 10; s >= 0; --s) {
                push(s, 2);
                if (s == 8) {
                    // The number is looked up from the place on the wheel so that the two fields
                    // agree: places 1, 2 and 0 give 26, 3 and 0. The last round covers a place and
                    // a number that are both 0, which must still count as a result.
                    const auto answer =
                        QStringLiteral(
                            R"({"success":true,"last_win_amount":0,"data":[{"games_no":%1,"number":%2,"index":%3,"status":1}]})")
                            .arg(game)
                            .arg(c.wheelNumbers()[static_cast<size_t>(resultIndex[round])].no)
                            .arg(resultIndex[round]);
                    t.api.replyTo("zevar_36_last_result", Json::parse(answer.toStdString()));
                }
                t.timers.advance(1000);
            }
            QCOMPARE(c.gamesNo(), game + 1);
            QCOMPARE(c.resultIndex(), resultIndex[round]);
            QVERIFY(c.showResult());
            // The result phase runs for nine seconds after 8/2 (8 down to 0, one second each),
            // longer than the seven the table waits before it clears.
            QVERIFY(c.bets().empty());
            QCOMPARE(c.totalBet(), 0);
        }
        QCOMPARE(
            bodies,
            (QStringList{R"({"user_id":"7","games_no":"13","bets":[{"game_id":7,"amount":10}]})",
                         R"({"user_id":"7","games_no":"14","bets":[{"game_id":8,"amount":10}]})",
                         R"({"user_id":"7","games_no":"15","bets":[{"game_id":9,"amount":10}]})"}));
        // Nothing was taken inside the loop, so this list holds the effects of the three rounds
        // together, and the counts below are totals over them.
        const QStringList said = fx.take();
        QCOMPARE(said.count("speak Bet accepted successfully."), 3);
        QCOMPARE(said.filter("speak Win number is ").size(), 3);
        QVERIFY(said.contains("speak Win number is 26 black"));
        // This is the refusal for a table whose bets are already confirmed. Its absence shows that
        // the confirmation was undone before the next round's bet.
        QVERIFY(!said.contains("speak Wait for Next Round"));
        // Zevar 36's wheels turn like Divi 36's: they start each round and run out to its
        // result.
        QCOMPARE(said.filter("wheel start").size(), 3);
        for (const int at : resultIndex)
            QVERIFY(said.contains(QStringLiteral("wheel stop %1").arg(at)));
    }

    // Zevar 36 reconnects five times, 1000 ms apart: no growing backoff and no jitter, whatever
    // the random draw.
    void zevarReconnectionSpacing() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Zevar36Controller>();
        c.connectToServer(t.ctx());
        answerOpening(t, "_36_last_result", kTimer36Result);
        const LiveOptions& o = t.live.last()->options;
        // Compared as optionals, so an option left unset fails as surely as one with the wrong
        // value.
        QCOMPARE(o.reconnection, std::optional<bool>(true));
        QCOMPARE(o.reconnectionAttempts, std::optional<int>(5));
        // Twenty-five combinations that must all give 1000 ms: growth would show between attempts,
        // jitter between draws.
        for (int attempt = 0; attempt < 5; ++attempt)
            for (double draw : {0.0, 0.15, 0.5, 0.77, 0.999})
                QCOMPARE(liveReconnectDelayMs(o, attempt, draw), 1000);
        // Divi 36 keeps the client's ordinary backoff.
        LiveOptions plain;
        QVERIFY(liveReconnectDelayMs(plain, 3, 0.0) > 1000);
    }

    // activeSingleBet: the order of its checks and what each refusal says.
    void activeSingleBet_data() {
        QTest::addColumn<QString>("tick");  // last tick received, "" for none
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("removeMode");
        QTest::addColumn<int>("chip");
        QTest::addColumn<qint64>("wallet");
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("before");        // already on `code`
        QTest::addColumn<QStringList>("effects");  // after the coin sound
        QTest::addColumn<qint64>("after");         // on `code` afterwards
        QTest::addColumn<qint64>("walletAfter");

        const QStringList none;
        // A refusal of this kind has two parts, a picture and the spoken text, in that order; the
        // limits and the balance further down are spoken only.
        const QStringList wait{"image assets/timer_36/wait_to_complete.png",
                               "speak Please wait to complete last game"};
        const QStringList select{"image assets/timer_36/please_select_chips.png",
                                 "speak Please select chips"};
        const QStringList minimum{"image assets/timer_36/gr_than_10.png",
                                  "speak GREATER THAN 10 RUPEES"};
        const QStringList nextRound{"speak Wait for Next Round"};
        const QStringList poor{"speak Not enough wallet balance!"};
        const QStringList over5000{QString::fromUtf8("speak Bet exceeds max limit of \u20B95000")};
        const QStringList over100000{
            QString::fromUtf8("speak Bet exceeds max limit of \u20B9100000")};

        // Values must follow in the order and with the types of the columns above: the ll suffix
        // makes a literal match a qint64 column, where a plain 10 would be an int.
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("number, before any tick")
            << "" << false << false << 10 << 5000ll << 7 << 0ll << none << 10ll << 4990ll;
        row("confirmed") << "" << true << false << 10 << 5000ll << 7 << 0ll << nextRound << 0ll
                         << 5000ll;
        // Confirmed and locked both hold here, and the confirmed message is the one given, so that
        // check comes first.
        row("confirmed before locked")
            << "10/1" << true << false << 10 << 5000ll << 7 << 0ll << nextRound << 0ll << 5000ll;
        row("locked at 10 betting")
            << "10/1" << false << false << 10 << 5000ll << 7 << 0ll << wait << 0ll << 5000ll;
        // With the row above and the two at 11/1 and 20/2, this pins the lock to the seconds
        // alone: 10 or fewer is locked in either status, 11 or more is open.
        row("locked at 10 result")
            << "10/2" << false << false << 10 << 5000ll << 7 << 0ll << wait << 0ll << 5000ll;
        // Taking back is refused as well once the table is locked: the 30 stays on the number and
        // the wallet does not move.
        row("locked also in remove mode")
            << "3/1" << false << true << 0 << 5000ll << 7 << 30ll << wait << 30ll << 5000ll;
        row("locked before no chip")
            << "6/1" << false << false << 0 << 5000ll << 7 << 0ll << wait << 0ll << 5000ll;
        row("open at 11") << "11/1" << false << false << 10 << 5000ll << 7 << 0ll << none << 10ll
                          << 4990ll;
        row("status 2 above 10") << "20/2" << false << false << 10 << 5000ll << 7 << 0ll << none
                                 << 10ll << 4990ll;
        row("remove mode takes back")
            << "21/1" << false << true << 0 << 5000ll << 7 << 30ll << none << 0ll << 5030ll;
        // With nothing to take back the tap goes on to the chip check, and remove mode has no chip
        // selected.
        row("remove mode, nothing there")
            << "21/1" << false << true << 0 << 5000ll << 7 << 0ll << select << 0ll << 5000ll;
        row("no chip") << "21/1" << false << false << 0 << 5000ll << 7 << 0ll << select << 0ll
                       << 5000ll;
        row("chip above balance") << "" << false << false << 100 << 99ll << 7 << 0ll << poor << 0ll
                                  << 99ll;
        row("chip equal to balance")
            << "" << false << false << 100 << 100ll << 7 << 0ll << none << 100ll << 0ll;
        // Both checks would refuse this: 5 is above the balance of 3 and below the minimum of 10
        // for a column. The balance is the one reported.
        row("balance before minimum")
            << "" << false << false << 5 << 3ll << 37 << 0ll << poor << 0ll << 3ll;
        row("column with 5") << "" << false << false << 5 << 5000ll << 37 << 0ll << minimum << 0ll
                             << 5000ll;
        row("1 to 18 with 5") << "" << false << false << 5 << 5000ll << 48 << 0ll << minimum << 0ll
                              << 5000ll;
        row("column with 10") << "" << false << false << 10 << 5000ll << 37 << 0ll << none << 10ll
                              << 4990ll;
        // 36 is the last number and 37 the first column, so this row and the ones on 37 mark where
        // the minimum of 10 begins.
        row("number with 5") << "" << false << false << 5 << 5000ll << 36 << 0ll << none << 5ll
                             << 4995ll;
        row("split with 2") << "" << false << false << 2 << 5000ll << 101 << 0ll << none << 2ll
                            << 4998ll;
        row("sector with 2") << "" << false << false << 2 << 5000ll << 206 << 0ll << none << 2ll
                             << 4998ll;
        row("number past 5000") << "" << false << false << 3000 << 5000ll << 7 << 3000ll << over5000
                                << 3000ll << 5000ll;
        // 2000 + 3000 is exactly 5000 and is accepted; the row above reaches 6000 and is refused
        // whole, with no part of the chip placed.
        row("number up to 5000") << "" << false << false << 3000 << 5000ll << 7 << 2000ll << none
                                 << 5000ll << 2000ll;
        row("track past 5000") << "" << false << false << 3000 << 5000ll << 230 << 3000ll
                               << over5000 << 3000ll << 5000ll;
        row("dozen past 5000") << "" << false << false << 3000 << 5000ll << 40 << 3000ll << none
                               << 6000ll << 2000ll;
        // 97000 + 3000 meets the higher limit exactly. The next row would reach 100500 and is
        // refused.
        row("even chance up to 100000") << "" << false << false << 3000 << 5000ll << 43 << 97000ll
                                        << none << 100000ll << 2000ll;
        row("even chance past 100000") << "" << false << false << 1000 << 5000ll << 43 << 99500ll
                                       << over100000 << 99500ll << 5000ll;
    }
    void activeSingleBet() {
        QFETCH(QString, tick);
        QFETCH(bool, confirmed);
        QFETCH(bool, removeMode);
        QFETCH(int, chip);
        QFETCH(qint64, wallet);
        QFETCH(int, code);
        QFETCH(qint64, before);
        QFETCH(QStringList, effects);
        QFETCH(qint64, after);
        QFETCH(qint64, walletAfter);

        TestApp t;
        signIn(t, 1000000);
        auto& c = t.ctx().states.get<Divi36Controller>();
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        c.connectToServer(t.ctx());
        answerOpening(t, "_36_last_result", kTimer36Result);
        // Comes before the confirmation and the tick, either of which could make the controller
        // refuse these chips.
        place(c, t.ctx(), code, before);
        // Set after placing, so the row's wallet is the balance at the moment of the tap. The
        // million at sign-in is there to pay for amounts such as 99500.
        profile.setBalance(points(wallet));
        if (confirmed) c.isManualBetCon(true);
        if (!tick.isEmpty()) pushTick(t, tick);
        if (removeMode)
            c.enterRemoveMode();
        else
            c.chooseChip(chip);

        // Starts listening after the preparation, so the coin sounds of the chips placed above are
        // not in the list.
        Timer36Effects fx(t, c);
        QSignalSpy changed(&c, &Timer36Controller::changed);
        c.activeSingleBet(code, c.selectedChip(), t.ctx());
        QCOMPARE(fx.take(), QStringList{kCoin} + effects);
        QCOMPARE(amountOn(c, code), after);
        QCOMPARE(c.totalBet(), after);
        QCOMPARE(profile.wallet(), points(walletAfter));
        // One entry at most: chips added to the same position join the entry that is there.
        QCOMPARE(c.bets().size(), size_t(after > 0 ? 1 : 0));
        if (after != before) QVERIFY(changed.count() > 0);
    }

    // A secondary click takes back one position's bet in Divi 36 and does nothing in Zevar 36.
    void removeSingleBet() {
        TestApp t;
        signIn(t);
        auto& divi = t.ctx().states.get<Divi36Controller>();
        auto& zevar = t.ctx().states.get<Zevar36Controller>();
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        // The casts give both pointers the base type; a braced list of two different pointer types
        // would not compile here.
        for (Timer36Controller* c :
             {static_cast<Timer36Controller*>(&divi), static_cast<Timer36Controller*>(&zevar)}) {
            place(*c, t.ctx(), 7, 30);
            place(*c, t.ctx(), 8, 10);
        }
        // Both controllers draw on the same wallet: 5000 less 30 + 10 for each of them.
        QCOMPARE(profile.wallet(), points(4920));
        divi.removeSingleBet(7, t.ctx());
        divi.removeSingleBet(9, t.ctx());  // nothing there: nothing happens
        QCOMPARE(divi.bets(), (BetList{{8, 10}}));
        QCOMPARE(divi.totalBet(), 10);
        zevar.removeSingleBet(7, t.ctx());
        QCOMPARE(zevar.bets(), (BetList{{7, 30}, {8, 10}}));
        QCOMPARE(profile.wallet(), points(4950));
    }

    // Taking back in remove mode returns everything on the position, also when a repeat left
    // two entries on it.
    void resetOneByOneReturnsEveryEntry() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        place(c, t.ctx(), 7, 10);
        place(c, t.ctx(), 9, 5);
        c.setLastBets({{7, 20}});
        c.repeatBet(t.ctx());
        // A repeat adds its entries at the end and does not merge them, which is how position 7
        // comes to have two.
        QCOMPARE(c.bets(), (BetList{{7, 10}, {9, 5}, {7, 20}}));
        QCOMPARE(c.totalBet(), 35);
        c.resetOneByOne(7, t.ctx());
        QCOMPARE(c.bets(), (BetList{{9, 5}}));
        QCOMPARE(c.totalBet(), 5);
        // 5000 - 15 - 20 leaves 4965, and taking back 10 and 20 from position 7 makes 4995.
        QCOMPARE(profile.wallet(), points(4995));
    }

    void repeatBet() {
        TestApp t;
        signIn(t, 149);
        auto& c = t.ctx().states.get<Divi36Controller>();
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        const BetList saved{{7, 100}, {40, 50}};
        c.setLastBets(saved);
        Timer36Effects fx(t, c);

        // The saved bets are placed together or not at all: the 100 alone would fit into 149, yet
        // nothing is placed and the saved list is kept for another try.
        c.repeatBet(t.ctx());  // 150 needed: silently nothing
        QVERIFY(c.bets().empty());
        QCOMPARE(c.lastBets(), saved);
        QCOMPARE(profile.wallet(), points(149));

        profile.setBalance(points(150));
        // A balance equal to the sum is enough. This time the saved list is used up, so a second
        // repeat cannot place the same bets again.
        c.repeatBet(t.ctx());
        QCOMPARE(c.bets(), saved);
        QVERIFY(c.lastBets().empty());
        QCOMPARE(c.totalBet(), 150);
        QCOMPARE(profile.wallet(), points(0));

        c.clearAll(t.ctx());
        c.repeatBet(t.ctx());  // nothing saved until the server accepts a new submission
        QVERIFY(c.bets().empty());
        QCOMPARE(fx.take(), QStringList{});
    }

    void doubleAllBets_data() {
        QTest::addColumn<BetList>("bets");
        QTest::addColumn<qint64>("walletAfterPlacing");
        QTest::addColumn<BetList>("doubled");
        QTest::addColumn<QStringList>("speech");
        QTest::addColumn<qint64>("walletAfter");
        const QString cap = QString::fromUtf8("speak Maximum limit per bet is \u20B95000");
        // 3000 would become 6000 and is held back, while 2000 becomes 4000. Only that increase is
        // paid for: 5000 - 2000 = 3000.
        QTest::newRow("one held back, said once")
            << BetList{{7, 3000}, {8, 2000}} << 5000ll << BetList{{7, 3000}, {8, 4000}}
            << QStringList{cap} << 3000ll;
        // A single tap may take a column past 5000, but doubling may not. Two bets are held back
        // here and the limit is still spoken once; the wallet pays just the 10 added on position
        // 8.
        QTest::newRow("cap of 5000 on outside positions too")
            << BetList{{37, 3000}, {7, 3000}, {8, 10}} << 7000ll
            << BetList{{37, 3000}, {7, 3000}, {8, 20}} << QStringList{cap} << 6990ll;
        QTest::newRow("exactly 5000 is allowed")
            << BetList{{7, 2500}} << 2500ll << BetList{{7, 5000}} << QStringList{} << 0ll;
        // Doubling the 100 alone would fit into 149, but the check is on the sum of 150, so no bet
        // is changed.
        QTest::newRow("balance below the sum")
            << BetList{{7, 100}, {8, 50}} << 149ll << BetList{{7, 100}, {8, 50}}
            << QStringList{"speak Not enough wallet balance to double all bets!"} << 149ll;
    }
    void doubleAllBets() {
        QFETCH(BetList, bets);
        QFETCH(qint64, walletAfterPlacing);
        QFETCH(BetList, doubled);
        QFETCH(QStringList, speech);
        QFETCH(qint64, walletAfter);
        TestApp t;
        signIn(t, 1000000);
        auto& c = t.ctx().states.get<Divi36Controller>();
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        for (const BetEntry& b : bets) place(c, t.ctx(), b.gameId, b.amount);
        profile.setBalance(points(walletAfterPlacing));
        Timer36Effects fx(t, c);
        c.doubleAllBets(t.ctx());
        QCOMPARE(fx.take(), speech);
        QCOMPARE(c.bets(), doubled);
        QCOMPARE(c.totalBet(), timer36::totalOf(doubled));
        QCOMPARE(profile.wallet(), points(walletAfter));
    }

    void clearAllReturnsEverything() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        place(c, t.ctx(), 7, 300);
        place(c, t.ctx(), 40, 60);
        c.clearAll(t.ctx());
        QVERIFY(c.bets().empty());
        QCOMPARE(c.totalBet(), 0);
        QCOMPARE(t.ctx().states.get<ProfileViewModel>().wallet(), points(5000));
    }

    // The screen controls and setters: each stores its value and notifies once.
    void settersNotify() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        QSignalSpy changed(&c, &Timer36Controller::changed);
        c.setGamesNo(42);
        c.notifyData(5);
        c.indResult(true);
        c.isHideValue(true);
        c.isShowButtons(true);
        c.isManualBetCon(true);
        c.isTenSecToResult(true);
        c.enterRemoveMode();
        // Eight calls, eight signals. enterRemoveMode() changes two things, the mode and the
        // selected chip, and still notifies once. Those named "is..." are setters here; the values
        // are read through other methods.
        QCOMPARE(changed.count(), 8);
        QVERIFY(c.gamesNo() == 42 && c.resultIndex() == 5 && c.showResult() && c.hideValue() &&
                c.bettingClosed() && c.betsConfirmed() && c.removeMode() && c.selectedChip() == 0);
        c.isManualBetCon(false);
        QVERIFY(!c.betsConfirmed());
        c.chooseChip(50);  // choosing a chip leaves remove mode
        QVERIFY(!c.removeMode());
        QCOMPARE(c.selectedChip(), 50);
    }

    void wheelTable() {
        const auto& wheel = timer36::wheelNumbers();
        // A place in this list is what the server sends as "index" and what the wheel stops at, so
        // moving one number would make the wheels stop on the wrong result.
        const QList<int> order{0,  26, 3,  35, 12, 28, 7,  29, 18, 22, 9,  31, 14,
                               20, 1,  33, 16, 24, 5,  10, 23, 8,  30, 11, 36, 13,
                               27, 6,  34, 17, 25, 2,  21, 4,  19, 15, 32};
        const QList<int> reds{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
        QCOMPARE(int(wheel.size()), 37);
        QCOMPARE(wheel[0].co, QStringLiteral("Green"));
        for (int i = 0; i < 37; ++i) {
            // Checks the order and, through the list of reds, the colour. The comparison is exact,
            // so "Green" with a capital and "red" and "black" without are part of what is fixed.
            QCOMPARE(wheel[i].no, order[i]);
            if (i > 0)  // alternating from black, and the same colours as the board
                QCOMPARE(wheel[i].co, reds.contains(wheel[i].no) ? QStringLiteral("red")
                                                                 : QStringLiteral("black"));
        }
        QCOMPARE(QString::fromStdString(wheel[1].toJson().dump()),
                 QStringLiteral(R"({"no":26,"co":"black"})"));
    }

    void colourOfResult_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("colour");
        // The argument is the number drawn, not its place on the wheel. The enum is stored as an
        // int so that it fits a plain column.
        QTest::newRow("zero") << 0 << int(timer36::ResultColour::Green);
        QTest::newRow("red") << 32 << int(timer36::ResultColour::Red);
        QTest::newRow("black shows yellow") << 26 << int(timer36::ResultColour::Yellow);
        QTest::newRow("black 35") << 35 << int(timer36::ResultColour::Yellow);
        QTest::newRow("not on the wheel") << 37 << int(timer36::ResultColour::Grey);
        QTest::newRow("negative") << -1 << int(timer36::ResultColour::Grey);
    }
    void colourOfResult() {
        QFETCH(int, number);
        QFETCH(int, colour);
        QCOMPARE(int(timer36::getColorFromResult(number)), colour);
    }

    void chips() {
        const auto& coins = timer36::coins();
        QStringList seen;
        for (const auto& coin : coins)
            seen << QStringLiteral("%1 %2 %3").arg(coin.value).arg(coin.label, coin.image);
        // The order matters as much as the values: the board's chip positions count from 0 in it,
        // so position 3 selects 50.
        QCOMPARE(seen,
                 (QStringList{
                     "2 2 assets/timer_36/two.png", "5 5 assets/timer_36/five.png",
                     "10 10 assets/timer_36/ten.png", "50 50 assets/timer_36/fifty.png",
                     "100 100 assets/timer_36/one_h.png", "500 500 assets/timer_36/five_h.png",
                     "1000 1k assets/timer_36/one_k.png", "3000 3k assets/timer_36/three_k.png"}));
    }

    // The six shared objects are registered in their places of the fixed order.
    void registeredInOrder() {
        TestApp t;
        // Starting is enough here, with no player signed in: the objects are registered with the
        // application itself.
        t.start();
        const auto& order = t.ctx().states.registrationOrder();
        const std::vector<std::type_index> ours{
            typeid(ProfileViewModel),         typeid(Zevar36Controller),
            typeid(Zevar36BetViewModel),      typeid(Zevar36LastResultViewModel),
            typeid(Divi36Controller),         typeid(Divi36BetViewModel),
            typeid(Divi36LastResultViewModel)};
        std::vector<std::ptrdiff_t> at;
        for (const auto& type : ours) {
            const auto it = std::find(order.begin(), order.end(), type);
            QVERIFY(it != order.end());
            at.push_back(it - order.begin());
        }
        // Only the order among these types is checked, so others may be registered between them.
        QVERIFY(std::is_sorted(at.begin(), at.end()));
        // Asking twice gives the same address: the screens share one controller, and its round
        // goes on whichever of them asks.
        QCOMPARE(&t.ctx().states.get<Divi36Controller>(), &t.ctx().states.get<Divi36Controller>());
    }
};

// Supplies main() and the application object. The moc file is included below it because a Q_OBJECT
// class declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestTimer36Controller)
#include "test_timer36_controller.moc"
