// The round kit every table shares: the bet book's states (what may change the chips and the
// balance while a submission is out, after acceptance, after a refusal) and the wheel drive (a
// stop that comes before its start is kept for it, and only for the same round), and the pace
// that keeps a live server's ticks to what a round can bring.
#include "support/round_tables.h"
#include "support/test_app.h"

#include "app/games/common/bet_book.h"
#include "app/games/common/betting_round.h"
#include "app/games/common/exit_popup.h"
#include "app/games/common/round_controller.h"
#include "app/games/common/round_pace.h"
#include "app/net/timer_channel.h"
#include "app/session/profile_view_model.h"
#include "app/shell/navigator.h"
#include "platform/fake/fake_timers.h"

#include <QSignalSpy>
#include <QTest>

using namespace kavra;
using namespace kavra::games;
using kavra::test::TestApp;

namespace {

// A book whose balance moves are written down, as the shown balance would take them.
struct Book {
    qint64 balance = 100;
    BetBook book{[this](qint64 delta) { balance += delta; }};
};

const TimerChannelSpec& spec() {
    static const TimerChannelSpec s{};
    return s;
}

// One of the four tables, opened by a signed-in player with 100 points, its channel up, in
// virtual time against a scripted REST server.
struct Table {
    explicit Table(const kavra::test::RoundTable& table) : g(table) {
        t.start();
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        profile().setBalance(Wallet::fromPoints(100));
        profile().setUserName(QStringLiteral("DEMO1"));
        c = &kavra::test::roundOwner(t, g);
        open();
    }
    ProfileViewModel& profile() { return t.ctx().states.get<ProfileViewModel>(); }
    // As the table's screen opens it: the channel, and the last result (which a table that
    // sends game numbers asks for itself).
    void open() {
        c->connectToServer(t.ctx());
        t.live.last()->push(QStringLiteral("connect"));
        if (pending(g.resultPath) == 0) c->learnGameNumber(t.ctx());
    }
    void tick(int seconds, int status) {
        kavra::test::pushTimerTick(t, QString::fromLatin1(g.event), seconds, status);
    }
    // Every tick from `from` down to `to` in one phase.
    void ticks(int from, int to, int status) {
        for (int s = from; s >= to; --s) tick(s, status);
    }
    int pending(const char* fragment) const {
        int n = 0;
        for (const auto& call : t.api.calls) n += call.url.contains(QLatin1String(fragment));
        return n;
    }
    // The server answers its last result: game `gamesNo` was drawn at `index`.
    bool answerResult(int gamesNo, int index = 5) {
        if (pending(g.resultPath) == 0) return false;
        t.api.replyTo(QString::fromLatin1(g.resultPath), g.resultFor(gamesNo, index));
        return true;
    }
    bool acceptBets() {
        if (pending(g.betPath) == 0) return false;
        t.api.replyTo(QString::fromLatin1(g.betPath), Json::parse(g.acceptAnswer));
        return true;
    }
    // The server's wallet comes back with a refresh.
    bool answerProfile(int wallet) {
        if (pending("profile/") == 0) return false;
        Json body = Json::parse(R"({"success":true,"data":{"username":"DEMO1","status":1}})");
        body["data"]["wallet"] = wallet;
        t.api.replyTo(QStringLiteral("profile/"), body);
        return true;
    }
    qint64 shown() { return profile().wallet().wholePoints(); }
    bool spoke(const QString& words) const {
        return !t.audio.log.filter(QStringLiteral("speak ") + words).isEmpty();
    }
    // The round up to its betting stretch, the table knowing its game.
    void intoBetting(int lastGame = 40) {
        answerResult(lastGame);
        tick(g.bettingFrom, 1);
        tick(g.bettingFrom - 1, 1);
    }
    // On to the submission point, the server taking the list.
    void throughSubmission() {
        ticks(g.bettingFrom - 2, c->points().submit.seconds, 1);
        acceptBets();
    }

    const kavra::test::RoundTable& g;
    TestApp t;
    BettingRound* c = nullptr;
};

void addTables(bool onlyWithGameNumbers = false) {
    QTest::addColumn<int>("table");
    const auto& list = kavra::test::roundTables();
    for (size_t i = 0; i < list.size(); ++i) {
        if (onlyWithGameNumbers && QByteArray(list[i].name) == "zoz erozid") continue;
        QTest::newRow(list[i].name) << int(i);
    }
}

const kavra::test::RoundTable& tableAt(int i) {
    return kavra::test::roundTables()[size_t(i)];
}

}  // namespace

class TestRoundKit : public QObject {
    Q_OBJECT
private slots:
    void placingAndTakingBackMoveTheBalance() {
        Book b;
        QVERIFY(b.book.add(7, 10));
        QVERIFY(b.book.add(7, 5));
        QVERIFY(b.book.add(44, 20));
        QCOMPARE(b.book.bets(), (BetList{{7, 15}, {44, 20}}));
        QCOMPARE(b.book.total(), qint64(35));
        QCOMPARE(b.balance, qint64(65));
        QCOMPARE(b.book.removeLast(), std::optional<BetEntry>(BetEntry{44, 20}));
        QVERIFY(b.book.append({{7, 5}, {9, 5}}));
        QCOMPARE(b.book.removeAll(7), qint64(20));
        QCOMPARE(b.book.removeFirst(9), qint64(5));
        QVERIFY(b.book.empty());
        QCOMPARE(b.book.total(), qint64(0));
        QCOMPARE(b.balance, qint64(100));
    }

    // While a submission is out nothing changes what the server is deciding on, and a second
    // one does not start; after acceptance the chips stay and nothing credits them.
    void aSubmissionInFlightAndAcceptedLocksTheTable_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("in flight") << false;
        QTest::newRow("accepted") << true;
    }
    void aSubmissionInFlightAndAcceptedLocksTheTable() {
        QFETCH(bool, accept);
        Book b;
        b.book.add(7, 10);
        b.book.add(8, 10);
        QCOMPARE(b.book.beginSubmission(), std::optional<BetList>(BetList{{7, 10}, {8, 10}}));
        if (accept) b.book.markAccepted();
        QCOMPARE(b.book.beginSubmission(), std::nullopt);
        QVERIFY(!b.book.add(9, 10));
        QVERIFY(!b.book.append({{9, 10}}));
        QVERIFY(!b.book.raise(0, 10));
        QCOMPARE(b.book.removeAll(7), qint64(0));
        QCOMPARE(b.book.removeLast(), std::nullopt);
        QCOMPARE(b.book.clear(), qint64(0));
        QCOMPARE(b.book.bets(), (BetList{{7, 10}, {8, 10}}));
        QCOMPARE(b.balance, qint64(80));
        QCOMPARE(b.book.accepted(), accept);
        QCOMPARE(b.book.inFlight(), !accept);
    }

    // Refused, failed, or never sent by the round's submission point: every chip goes back
    // and its debit is undone; the table is open again.
    void aRefusalReturnsEveryChip() {
        Book b;
        b.book.add(7, 10);
        b.book.add(7, 10);
        QVERIFY(b.book.beginSubmission());
        QCOMPARE(b.book.returnAll(), qint64(20));
        QVERIFY(b.book.empty());
        QCOMPARE(b.book.total(), qint64(0));
        QCOMPARE(b.balance, qint64(100));
        QVERIFY(b.book.isOpen());
        QVERIFY(b.book.add(3, 5));
    }

    void theRoundsEnd_data() {
        QTest::addColumn<int>("state");  // 0 open, 1 in flight, 2 accepted
        QTest::addColumn<qint64>("credited");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("never sent: back to the balance") << 0 << qint64(10) << qint64(100) << true;
        QTest::newRow("in flight: waits for its answer") << 1 << qint64(0) << qint64(90) << false;
        QTest::newRow("accepted: the server's now") << 2 << qint64(0) << qint64(90) << true;
    }
    void theRoundsEnd() {
        QFETCH(int, state);
        QFETCH(qint64, credited);
        QFETCH(qint64, balance);
        QFETCH(bool, emptied);
        Book b;
        b.book.add(7, 10);
        if (state >= 1) b.book.beginSubmission();
        if (state == 2) b.book.markAccepted();
        QCOMPARE(b.book.endRound(), credited);
        QCOMPARE(b.balance, balance);
        QCOMPARE(b.book.empty(), emptied);
    }

    void anEmptyListIsSentOnlyWhenAskedFor() {
        Book b;
        QCOMPARE(b.book.beginSubmission(), std::nullopt);
        QCOMPARE(b.book.beginSubmission(true), std::optional<BetList>(BetList{}));
    }

    void aSessionEndForgetsWithoutCredit() {
        Book b;
        b.book.add(7, 10);
        b.book.beginSubmission();
        b.book.markAccepted();
        b.book.forget();
        QVERIFY(b.book.empty() && b.book.isOpen());
        QCOMPARE(b.balance, qint64(90));
    }

    // The submission point at 7/1: which steps between ticks went past it unseen.
    void aSubmissionPointPassedUnseen_data() {
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<bool>("missed");
        QTest::newRow("landing on it is the submission")
            << QStringList{"9/1", "8/1", "7/1", "6/1", "5/2"} << false;
        QTest::newRow("its tick lost") << QStringList{"9/1", "8/1", "6/1"} << true;
        QTest::newRow("down into the result phase") << QStringList{"20/1", "9/2"} << true;
        QTest::newRow("down into the next round") << QStringList{"20/1", "50/1"} << true;
        QTest::newRow("a gap before it") << QStringList{"40/1", "12/1"} << false;
        QTest::newRow("after it, into the next round's betting")
            << QStringList{"9/2", "3/2", "50/1", "30/1"} << false;
        QTest::newRow("no tick before: nothing known") << QStringList{"3/2"} << false;
        // Phases are whatever integer the server sent; a place past int's reach still orders.
        QTest::newRow("a phase past int's reach")
            << QStringList{"9/1", "3/2147483647", "8/-2147483648"} << true;
    }
    void aSubmissionPointPassedUnseen() {
        QFETCH(QStringList, ticks);
        QFETCH(bool, missed);
        SubmissionWatch watch(7, 1);
        bool any = false;
        for (const QString& tick : ticks)
            any = watch.passedUnseen(tick.section('/', 0, 0).toInt(),
                                     tick.section('/', 1, 1).toInt()) ||
                  any;
        QCOMPARE(any, missed);
    }

    // What the pace makes of a stream of ticks: N a new round, S the same round, D dropped.
    // "+ms" lets virtual time pass; "forget" is a new connection.
    void thePaceOfRounds_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("verdicts");
        QTest::newRow("a countdown, with a repeat") << "52/1 51/1 51/1 1/1 10/2 0/2"
                                                    << "NSSSSS";
        QTest::newRow("the countdown starts over") << "3/2 0/2 52/1 51/1"
                                                   << "NSNS";
        QTest::newRow("a clock that jumps back starts over") << "7/1 30/1"
                                                             << "NN";
        QTest::newRow("phases past int's reach") << "7/2147483647 7/-2147483648 5/1"
                                                 << "NNS";
        // The first round is joined, not begun; four starts may come at once, then one for
        // every half second that passes.
        QTest::newRow("starts over faster than a round")
            << "1/2 52/1 1/2 52/1 1/2 52/1 1/2 52/1 1/2 52/1 1/2 +499 52/1 +1 52/1 1/2 52/1"
            << "NNSNSNSNSDSDNSD";
        QTest::newRow("a new connection joins afresh")
            << "1/2 52/1 1/2 52/1 1/2 52/1 1/2 52/1 1/2 forget 30/1 29/1 52/1"
            << "NNSNSNSNSNSN";
    }
    void thePaceOfRounds() {
        QFETCH(QString, steps);
        QFETCH(QString, verdicts);
        FakeTimers timers;
        QObject owner;
        RoundPace pace(timers, &owner);
        QString got;
        for (const QString& step : steps.split(' ')) {
            if (step.startsWith('+')) {
                timers.advance(step.mid(1).toInt());
            } else if (step == "forget") {
                pace.forget();
            } else {
                const RoundPace::Verdict v =
                    pace.admit(step.section('/', 0, 0).toInt(), step.section('/', 1, 1).toInt());
                got += v == RoundPace::Verdict::NewRound    ? 'N'
                       : v == RoundPace::Verdict::SameRound ? 'S'
                                                            : 'D';
            }
        }
        QCOMPARE(got, verdicts);
        QCOMPARE(pace.dropped(), qint64(verdicts.count('D')));
    }

    // A window takes its budget of ticks, repeats and all; the rest of it are dropped, counted
    // and written down once.
    void aWindowTakesItsBudget() {
        FakeTimers timers;
        QObject owner;
        RoundPace pace(timers, &owner);
        for (int i = 0; i < RoundPace::kTicksPerWindow; ++i)
            QVERIFY(pace.admit(7, 2) != RoundPace::Verdict::Dropped);
        QCOMPARE(pace.admit(7, 2), RoundPace::Verdict::Dropped);
        QVERIFY(pace.reportDue());
        QCOMPARE(pace.admit(6, 2), RoundPace::Verdict::Dropped);
        QVERIFY(!pace.reportDue());
        QCOMPARE(pace.dropped(), qint64(2));
        timers.advance(RoundPace::kWindowMs);
        QCOMPARE(pace.admit(6, 2), RoundPace::Verdict::SameRound);
        QCOMPARE(pace.round(), quint64(1));
        timers.advance(RoundPace::kReportEveryMs);
        QCOMPARE(pace.admit(52, 1), RoundPace::Verdict::NewRound);
        QVERIFY(pace.reportDue());
    }

    // The drive's order of events as the wheels hear them.
    void theWheelDrive_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("start, then its stop")
            << QStringList{"start", "stop 5"} << QStringList{"start", "stop 5"};
        // "expect": the round's start tick came and its delayed start is on its way.
        QTest::newRow("the stop before its start is kept for it")
            << QStringList{"expect", "stop 5", "start"} << QStringList{"stop 5", "start", "stop 5"};
        QTest::newRow("a kept stop goes with a new round")
            << QStringList{"expect", "stop 5", "round", "start"} << QStringList{"stop 5", "start"};
        QTest::newRow("a second word of the stop is told once; one start a round")
            << QStringList{"start", "stop 5", "stop 5", "start"} << QStringList{"start", "stop 5"};
        QTest::newRow("an early stop told twice is still kept once")
            << QStringList{"expect", "stop 5", "stop 5", "start"}
            << QStringList{"stop 5", "start", "stop 5"};
        // The table came in after the round's start tick: no start is coming, so the stop
        // starts the wheels and they run out to it; a start after that is the same start.
        QTest::newRow("a missed start: the stop starts the wheels")
            << QStringList{"stop 5", "start"} << QStringList{"start", "stop 5"};
        QTest::newRow("a missed start, a second word of the stop")
            << QStringList{"stop 5", "stop 5"} << QStringList{"start", "stop 5"};
        QTest::newRow("the next round spins again")
            << QStringList{"start", "stop 5", "round", "start", "stop 6"}
            << QStringList{"start", "stop 5", "start", "stop 6"};
        QTest::newRow("a start while spinning is one start")
            << QStringList{"start", "start", "stop 2"} << QStringList{"start", "stop 2"};
        QTest::newRow("a spin whose result never came starts afresh next round")
            << QStringList{"start", "round", "start"} << QStringList{"start", "start"};
    }
    void theWheelDrive() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, heard);
        TestApp t;
        t.start();
        RoundController c(spec(), t.ctx());
        QStringList got;
        connect(&c, &RoundController::wheelStartRequested, this, [&] { got << "start"; });
        connect(&c, &RoundController::wheelStopRequested, this,
                [&](int p) { got << QStringLiteral("stop %1").arg(p); });
        for (const QString& step : steps) {
            if (step == "start")
                c.startWheel();
            else if (step == "expect")
                c.expectWheelStart();
            else if (step == "round")
                c.newWheelRound();
            else
                c.stopWheel(step.mid(5).toInt());
        }
        QCOMPARE(got, heard);
    }
    // --- what every table holds true, one test for all four ------------------------------

    // The player's chips are accepted, the player leaves, and the round is settled while they
    // are away; they come back after the next round's betting has opened, whose opening tick
    // they never saw. Nothing of the last visit locks the table.
    void backDuringBettingTheTableTakesChips_data() { addTables(); }
    void backDuringBettingTheTableTakesChips() {
        QFETCH(int, table);
        Table k(tableAt(table));
        k.intoBetting(40);
        k.g.placeChip(k.t, k.g.code);
        k.throughSubmission();
        QVERIFY(k.c->book().accepted());
        QVERIFY(k.c->betsConfirmed());
        k.c->disConnectToServer();
        k.c->leaveWithUnsentChips();
        // Back at the table: its game from the server, its phase from the next tick.
        k.open();
        k.answerResult(41);
        k.tick(k.g.bettingFrom - 8, 1);
        k.answerResult(41);
        QVERIFY(!k.c->betsConfirmed());
        QVERIFY(k.c->book().isOpen());
        QVERIFY(k.c->book().empty());
        k.g.placeChip(k.t, k.g.code);
        QCOMPARE(k.g.total(k.t), qint64(kavra::test::kRoundChip));
        QVERIFY(!k.spoke(QStringLiteral("Wait for Next Round")));
    }

    // The round's result tick is lost: the number the table knew is the last round's. The
    // table asks the server, and the next list goes with the game open now.
    void theGameNumberIsTheServers_data() { addTables(true); }
    void theGameNumberIsTheServers() {
        QFETCH(int, table);
        Table k(tableAt(table));
        k.intoBetting(40);
        QCOMPARE(k.c->gamesNo(), 41);
        QVERIFY(k.c->gameKnown());
        k.ticks(k.g.bettingFrom - 2, 1, 1);
        // The result phase without its result tick.
        const TickPair result = k.c->points().roundEnd;
        k.tick(result.seconds + 1, 2);
        k.tick(result.seconds - 1, 2);
        QVERIFY(!k.c->gameKnown());
        QVERIFY(k.answerResult(41));  // asked at once: the round's end went by unseen
        QCOMPARE(k.c->gamesNo(), 42);
        k.ticks(result.seconds - 2, k.g.resultTo, 2);
        k.intoBetting(41);
        k.g.placeChip(k.t, k.g.code);
        k.ticks(k.g.bettingFrom - 2, k.c->points().submit.seconds, 1);
        QCOMPARE(k.pending(k.g.betPath), 1);
        QCOMPARE(k.t.api.calls.back().body["games_no"].dump(), std::string(R"("42")"));
    }

    // Opened mid-round and its opening answer lost: the number is not known at the submission
    // point, so the table asks and sends with the answer, or gives the chips back without one.
    void aListWaitsForAnUnknownGameNumber_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<bool>("answered");
        for (size_t i = 0; i < 3; ++i) {
            QTest::addRow("%s, answered", kavra::test::roundTables()[i].name) << int(i) << true;
            QTest::addRow("%s, lost", kavra::test::roundTables()[i].name) << int(i) << false;
        }
    }
    void aListWaitsForAnUnknownGameNumber() {
        QFETCH(int, table);
        QFETCH(bool, answered);
        Table k(tableAt(table));
        k.t.api.fail(ApiFailure::other(QStringLiteral("lost")));
        QVERIFY(!k.c->gameKnown());
        k.tick(k.g.bettingFrom - 1, 1);
        while (k.pending(k.g.resultPath) > 0)
            k.t.api.fail(ApiFailure::other(QStringLiteral("lost")));
        k.g.placeChip(k.t, k.g.code);
        k.throughSubmission();
        QCOMPARE(k.pending(k.g.betPath), 0);
        QCOMPARE(k.pending(k.g.resultPath), 1);
        QVERIFY(k.c->submitting());
        if (answered) {
            k.answerResult(76);
            QCOMPARE(k.pending(k.g.betPath), 1);
            QCOMPARE(k.t.api.calls.back().body["games_no"].dump(), std::string(R"("77")"));
        } else {
            k.t.api.fail(ApiFailure::other(QStringLiteral("lost")));
            QCOMPARE(k.pending(k.g.betPath), 0);
            QVERIFY(k.c->book().empty());
            QCOMPARE(k.shown(), qint64(100));
        }
    }

    // Shown balance = the server's wallet less the chips on the table it does not hold: at a
    // refresh with chips unsent, after acceptance, after a round settled while the player was
    // in the lobby, and at a new session.
    void theShownBalanceIsTheServersLessUnheldChips_data() { addTables(); }
    void theShownBalanceIsTheServersLessUnheldChips() {
        QFETCH(int, table);
        Table k(tableAt(table));
        k.intoBetting(40);
        k.g.placeChip(k.t, k.g.code);
        const qint64 chip = kavra::test::kRoundChip;
        QCOMPARE(k.shown(), 100 - chip);
        k.profile().profileApi(k.t.ctx());
        QVERIFY(k.answerProfile(100));  // the server does not have the chip yet
        QCOMPARE(k.shown(), 100 - chip);
        k.throughSubmission();
        QVERIFY(k.c->book().accepted());
        k.profile().profileApi(k.t.ctx());
        while (k.answerProfile(int(100 - chip))) {
        }
        QCOMPARE(k.shown(), 100 - chip);
        // Left with the chip in play; the round is settled while the player is in the lobby (a
        // win of 20): the table asks until the result shows the game settled, then the balance.
        k.c->disConnectToServer();
        k.c->leaveWithUnsentChips();
        k.t.timers.advance(2000);
        QVERIFY(k.answerResult(40));  // not yet: the last result is still the earlier game
        QCOMPARE(k.pending("profile/"), 0);
        k.t.timers.advance(2000);
        QVERIFY(k.answerResult(41));
        QVERIFY(k.answerProfile(int(100 - chip + 20)));
        QCOMPARE(k.shown(), 100 - chip + 20);
        k.t.timers.advance(20000);
        QCOMPARE(k.pending(k.g.resultPath), 0);  // settled: no more asking
        // A new session starts from the server's figure alone.
        k.c->resetSession();
        k.profile().profileApi(k.t.ctx());
        QVERIFY(k.answerProfile(300));
        QCOMPARE(k.shown(), qint64(300));
    }

    // The exit question open over the submission point: nothing is sent, the chips come
    // back, the question lapses; without it the next round's chips go as ever.
    void anExitQuestionOverTheSubmissionPointStopsIt_data() { addTables(); }
    void anExitQuestionOverTheSubmissionPointStopsIt() {
        QFETCH(int, table);
        Table k(tableAt(table));
        k.intoBetting(40);
        k.g.placeChip(k.t, k.g.code);
        bool left = false;
        games::ExitPopUp* question =
            games::ExitPopUp::open(k.t.ctx(), {}, [&left] { left = true; });
        k.c->leaveQuestionOpened(question);
        QSignalSpy lapsed(k.c, &BettingRound::leaveQuestionLapsed);
        k.throughSubmission();
        QCOMPARE(k.pending(k.g.betPath), 0);
        QCOMPARE(lapsed.count(), 1);
        QVERIFY(!k.t.nav().dialogs().contains(question));
        QVERIFY(!left);
        QVERIFY(k.c->book().empty());
        QCOMPARE(k.shown(), qint64(100));
        k.ticks(k.c->points().submit.seconds - 1, 1, 1);
        k.ticks(k.g.resultFrom, k.g.resultTo, 2);
        k.intoBetting(41);
        k.g.placeChip(k.t, k.g.code);
        k.throughSubmission();
        QVERIFY(k.c->book().accepted());
    }

    // One request at a time, on show while it is out, and never an empty list.
    void oneRequestAtATimeAndNeverAnEmptyList_data() { addTables(); }
    void oneRequestAtATimeAndNeverAnEmptyList() {
        QFETCH(int, table);
        Table k(tableAt(table));
        k.intoBetting(40);
        k.g.confirm(k.t);
        QCOMPARE(k.pending(k.g.betPath), 0);
        k.g.placeChip(k.t, k.g.code);
        k.g.confirm(k.t);
        QVERIFY(k.c->submitting());
        k.g.confirm(k.t);
        k.g.placeChip(k.t, k.g.code);  // refused while the list is out
        QCOMPARE(k.pending(k.g.betPath), 1);
        QCOMPARE(k.g.total(k.t), qint64(kavra::test::kRoundChip));
        QVERIFY(k.acceptBets());
        QVERIFY(k.c->book().accepted());
        k.throughSubmission();  // the round's own submission point sends nothing more
        QCOMPARE(k.pending(k.g.betPath), 0);
    }

    // The wheels come to rest on the result: its start seen or missed (the table opened
    // after it), and its answer late, after every delay of the round.
    void theWheelsRestOnTheResult_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<bool>("startSeen");
        for (size_t i = 0; i < kavra::test::roundTables().size(); ++i) {
            const char* name = kavra::test::roundTables()[i].name;
            QTest::addRow("%s, the start seen", name) << int(i) << true;
            QTest::addRow("%s, opened after the start", name) << int(i) << false;
        }
    }
    void theWheelsRestOnTheResult() {
        QFETCH(int, table);
        QFETCH(bool, startSeen);
        Table k(tableAt(table));
        QStringList drive;
        connect(k.c, &RoundController::wheelStartRequested, this, [&] { drive << "start"; });
        connect(k.c, &RoundController::wheelStopRequested, this,
                [&](int p) { drive << QStringLiteral("stop %1").arg(p); });
        k.answerResult(40);
        if (startSeen) k.ticks(3, 1, 1);
        k.ticks(k.g.resultFrom, k.g.resultTo, 2);
        k.t.timers.advance(10000);  // the answer comes after every delay of the round
        QVERIFY(k.answerResult(41, 17));
        QCOMPARE(drive.count("start"), 1);
        QCOMPARE(drive.last(), QStringLiteral("stop 17"));
        QVERIFY(!k.c->wheelSpinning());
    }
};

QTEST_MAIN(TestRoundKit)

#include "test_round_kit.moc"
