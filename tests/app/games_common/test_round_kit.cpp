// The round kit every table shares: the bet book's states (what may change the chips and the
// balance while a submission is out, after acceptance, after a refusal) and the wheel drive (a
// stop that comes before its start is kept for it, and only for the same round), and the pace
// that keeps a live server's ticks to what a round can bring.
#include "support/test_app.h"

#include "app/games/common/bet_book.h"
#include "app/games/common/round_controller.h"
#include "app/games/common/round_pace.h"
#include "app/net/timer_channel.h"
#include "platform/fake/fake_timers.h"

#include <QSignalSpy>
#include <QTest>

using namespace kavra;
using namespace kavra::games;
using kavra::test::TestApp;

namespace {

// A book whose balance moves are written down, as the shown balance would take them.
struct Book {
    // Every debit and credit lands here, so a test can read the net effect: stakes of 15 and 20
    // leave 65. It is declared before the book so that it already holds 100 when the book is
    // built.
    qint64 balance = 100;
    // The callback captures this, so a Book must stay where it was built. A copied or moved one
    // would still write to the first object's balance.
    BetBook book{[this](qint64 delta) { balance += delta; }};
};

// One default spec that lives until the process ends, so a controller built on this reference
// can't outlast it.
const TimerChannelSpec& spec() {
    static const TimerChannelSpec s{};
    return s;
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
        // The second chip on 7 joins the first into one entry of 15, and the entries keep the
        // order in which their positions were first played.
        QCOMPARE(b.book.bets(), (BetList{{7, 15}, {44, 20}}));
        QCOMPARE(b.book.total(), qint64(35));
        QCOMPARE(b.balance, qint64(65));
        // The whole last entry comes off, not a single chip, so its 20 takes the balance from 65
        // to 85.
        QCOMPARE(b.book.removeLast(), std::optional<BetEntry>(BetEntry{44, 20}));
        // The append debits 10 and leaves 75. The two removals then credit 20 (the earlier 15 on 7
        // plus the new 5) and 5, which brings the balance back to 100.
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
        // A second start gives nullopt in both states, so a caller that sends whatever list it
        // receives can't send the same bets twice.
        QCOMPARE(b.book.beginSubmission(), std::nullopt);
        QVERIFY(!b.book.add(9, 10));
        QVERIFY(!b.book.append({{9, 10}}));
        QVERIFY(!b.book.raise(0, 10));
        // Refused removals report an amount of 0 or nullopt, and the balance check below shows
        // that nothing was credited for them either.
        QCOMPARE(b.book.removeAll(7), qint64(0));
        QCOMPARE(b.book.removeLast(), std::nullopt);
        QCOMPARE(b.book.clear(), qint64(0));
        QCOMPARE(b.book.bets(), (BetList{{7, 10}, {8, 10}}));
        // 100 less the two chips of 10. The debit happened when the chips were placed, so neither
        // the submission nor its acceptance takes anything further.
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
        // The two chips on 7 come back as one sum of 20. The return also reopens the book, so the
        // caller needs no separate reset before the next bet.
        QCOMPARE(b.book.returnAll(), qint64(20));
        QVERIFY(b.book.empty());
        QCOMPARE(b.book.total(), qint64(0));
        QCOMPARE(b.balance, qint64(100));
        QVERIFY(b.book.isOpen());
        QVERIFY(b.book.add(3, 5));
    }

    // The same 10 is staked in each row, and the book's state alone decides the outcome. In
    // flight, the list must survive the round's end, since a refusal may still have to give those
    // chips back.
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
        // Acceptance follows a submission, so state 2 runs this line as well as the next.
        if (state >= 1) b.book.beginSubmission();
        if (state == 2) b.book.markAccepted();
        QCOMPARE(b.book.endRound(), credited);
        QCOMPARE(b.balance, balance);
        QCOMPARE(b.book.empty(), emptied);
    }

    // nullopt means there is nothing to send, while an optional holding an empty list is a real
    // submission without bets. Callers must test the optional, not the list's size.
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
        // Forgetting clears the accepted state along with the list. Were the state to stay, the
        // next session would find its table locked.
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
        QTest::newRow("the stop before its start is kept for it")
            << QStringList{"stop 5", "start"} << QStringList{"stop 5", "start", "stop 5"};
        QTest::newRow("a kept stop goes with a new round")
            << QStringList{"stop 5", "round", "start"} << QStringList{"stop 5", "start"};
        QTest::newRow("a second word of the stop is told once; one start a round")
            << QStringList{"start", "stop 5", "stop 5", "start"} << QStringList{"start", "stop 5"};
        QTest::newRow("an early stop told twice is still kept once")
            << QStringList{"stop 5", "stop 5", "start"} << QStringList{"stop 5", "start", "stop 5"};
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
            else if (step == "round")
                c.newWheelRound();
            else
                c.stopWheel(step.mid(5).toInt());
        }
        QCOMPARE(got, heard);
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it;
// without that include the program does not link.
QTEST_MAIN(TestRoundKit)
#include "test_round_kit.moc"
