#include "platform/frame_beat.h"
#include "platform/timers.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>

using namespace kavra;

// The real timers, on the real event loop. Their destruction with timers still pending is the
// program's exit path; a fault there crashes (or trips AddressSanitizer) at every quit.
class TestPlatformQtTimers : public QObject {
    Q_OBJECT
private slots:
    void fireCancelAndOwner() {
        QtTimers timers;
        int once = 0, every = 0, cancelled = 0, owned = 0;
        const TimerId single = timers.after(10, nullptr, [&] { ++once; });
        const TimerId periodic = timers.every(10, nullptr, [&] { ++every; });
        const TimerId dropped = timers.after(10, nullptr, [&] { ++cancelled; });
        auto* owner = new QObject;
        timers.after(10, owner, [&] { ++owned; });
        timers.cancel(dropped);
        delete owner;
        QVERIFY(timers.isActive(single));
        QTRY_VERIFY(every >= 3);
        QCOMPARE(once, 1);
        QVERIFY(!timers.isActive(single));
        QVERIFY(timers.isActive(periodic));
        QCOMPARE(cancelled, 0);
        QCOMPARE(owned, 0);
        timers.cancel(periodic);
        const int seen = every;
        QTest::qWait(50);
        QCOMPARE(every, seen);
    }

    // Frame timers share a beat: however far apart they start, they step in the same timer
    // event (so their repaints make one frame), and cancelling, starting or losing an owner
    // from inside a step leaves the others stepping.
    void frameTimersShareABeat() {
        QtTimers timers;
        int a = 0, b = 0, late = 0, apart = 0;
        auto* owner = new QObject;
        int owned = 0;
        const TimerId first = timers.every(16, nullptr, [&] { ++a; });
        QTest::qWait(7);
        TimerId second = 0;
        second = timers.every(16, owner, [&] {
            // The first stepped in this same event, just before.
            if (a != b + 1) ++apart;
            ++b;
            ++owned;
            if (b == 3) timers.every(16, nullptr, [&] { ++late; });
            if (b == 5) delete owner;
        });
        QTRY_VERIFY(late >= 3);
        QCOMPARE(apart, 0);
        QCOMPARE(owned, 5);
        QVERIFY(!timers.isActive(second));
        QVERIFY(timers.isActive(first));
        timers.cancel(first);
        const int seen = a;
        QTest::qWait(50);
        QCOMPARE(a, seen);
        QVERIFY(late > 3);
    }

    // The beat wakes only when something is due: a picture that changes every 100 ms costs ten
    // wake-ups a second, not sixty, and when it is due on a frame another animation steps on,
    // both step in the same wake-up. Leaving and losing the context end the steps.
    void theBeatWakesOnlyWhenDue() {
        FrameBeat& beat = FrameBeat::instance();
        QObject slow, fast;
        auto* gone = new QObject;
        QList<qint64> slowAt, fastAt;
        int goneSteps = 0;
        const qint64 start = FrameBeat::nowMs();
        beat.follow(
            &slow,
            [&](qint64 now) {
                slowAt << now;
                return now + 100;
            },
            start + 100);
        beat.follow(
            &fast,
            [&](qint64 now) {
                fastAt << now;
                if (now - start >= 250) beat.leave(&fast);
                return now + FrameBeat::kMs;
            },
            start);
        beat.follow(
            gone,
            [&](qint64 now) {
                ++goneSteps;
                return now + 50;
            },
            start + 50);
        QTest::qWait(120);
        delete gone;
        QTest::qWait(200);  // the fast one has left
        const quint64 woken = beat.wakeups();
        QTest::qWait(1000);
        QCOMPARE(beat.followers(), 1);
        // About ten a second for the slow one alone, where a steady beat would wake sixty times.
        QVERIFY2(beat.wakeups() - woken <= 14, qPrintable(QString::number(beat.wakeups() - woken)));
        QVERIFY2(slowAt.size() >= 6 && slowAt.size() <= 15,
                 qPrintable(QString::number(slowAt.size())));
        QVERIFY(fastAt.size() >= 5);
        QVERIFY(goneSteps >= 1 && goneSteps <= 3);
        // While both followed, the slow one stepped in one of the fast one's wake-ups.
        for (qint64 at : slowAt)
            if (at - start < 230)
                QVERIFY2(fastAt.contains(at), qPrintable(QString::number(at - start)));
        beat.leave(&slow);
        QCOMPARE(beat.followers(), 0);
    }

    // A timer of a whole number of frames steps on the frame beat: alone it wakes the process
    // once for each of its steps, not on every frame, and beside a frame timer it steps in one
    // of that timer's wake-ups.
    void timersOfWholeFramesStepOnTheBeat() {
        FrameBeat& beat = FrameBeat::instance();
        QtTimers timers;
        QList<quint64> everyThird;
        const TimerId third =
            timers.every(3 * FrameBeat::kMs, nullptr, [&] { everyThird << beat.wakeups(); });
        QTest::qWait(30);
        const quint64 woken = beat.wakeups();
        const int steps = everyThird.size();
        QTest::qWait(1000);
        const int stepped = everyThird.size() - steps;
        QVERIFY2(stepped >= 15 && stepped <= 22, qPrintable(QString::number(stepped)));
        QVERIFY2(beat.wakeups() - woken <= quint64(stepped) + 2,
                 qPrintable(QString::number(beat.wakeups() - woken)));

        // Beside a frame timer: each step lands within a millisecond or two of one of
        // its steps, where a timer of its own would keep a phase of its own.
        QElapsedTimer clock;
        clock.start();
        QList<qint64> thirdAt, frameAt;
        timers.cancel(third);
        const TimerId frame =
            timers.every(FrameBeat::kMs, nullptr, [&] { frameAt << clock.nsecsElapsed(); });
        QTest::qWait(7);
        const TimerId again =
            timers.every(3 * FrameBeat::kMs, nullptr, [&] { thirdAt << clock.nsecsElapsed(); });
        QTest::qWait(300);
        QVERIFY(thirdAt.size() >= 4);
        for (qint64 at : thirdAt) {
            qint64 nearest = std::numeric_limits<qint64>::max();
            for (qint64 f : frameAt) nearest = std::min(nearest, std::abs(f - at));
            QVERIFY2(nearest < 2'000'000, qPrintable(QString::number(nearest)));
        }
        timers.cancel(again);
        timers.cancel(frame);
        QTRY_COMPARE(beat.followers(), 0);
    }

    // Pending timers owned by the timers themselves and by an owner that outlives them, single
    // and periodic; some cancelled and already deleted later, one that has just fired.
    void destructionWithTimersPending() {
        auto timers = std::make_unique<QtTimers>();
        auto outside = std::make_unique<QObject>();
        int fired = 0;
        timers->after(60000, nullptr, [&] { ++fired; });
        timers->every(60000, nullptr, [&] { ++fired; });
        timers->after(60000, outside.get(), [&] { ++fired; });
        timers->every(5, outside.get(), [&] { ++fired; });
        timers->cancel(timers->after(60000, outside.get(), [&] { ++fired; }));
        bool justFired = false;
        timers->after(0, outside.get(), [&] { justFired = true; });
        QTRY_VERIFY(justFired);  // its QTimer is now waiting for deleteLater
        const QList<QTimer*> before = outside->findChildren<QTimer*>();
        QVERIFY(!before.isEmpty());

        timers.reset();
        // The timers parented to the outside owner went with them: nothing fires afterwards.
        const int firedAtDestruction = fired;
        QTest::qWait(50);
        QCOMPARE(fired, firedAtDestruction);
        QCOMPARE(outside->findChildren<QTimer*>().size(), 0);
        outside.reset();
    }

    // An owner that goes first takes its timers down, and the timers' own teardown then only
    // deletes what is left.
    void ownerGoneBeforeTheTimers() {
        auto timers = std::make_unique<QtTimers>();
        auto* owner = new QObject;
        int fired = 0;
        for (int i = 0; i < 20; ++i)
            timers->after(60000, i % 2 ? owner : nullptr, [&] { ++fired; });
        delete owner;
        timers.reset();
        QCOMPARE(fired, 0);
    }
};

QTEST_GUILESS_MAIN(TestPlatformQtTimers)
#include "test_platform_qt_timers.moc"
