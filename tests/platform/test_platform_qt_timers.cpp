#include "platform/timers.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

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
