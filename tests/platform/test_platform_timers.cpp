/*
 * Steps a fake clock by hand with advance(), so no case waits for real time, and checks which
 * callbacks ran, in which order and at which clock reading. Each case makes its own FakeTimers,
 * whose clock starts at 0, so no pending timer carries over to the next.
 */
#include "platform/fake/fake_timers.h"

#include <QTest>

using namespace kavra;

// The fake clock underpins every test that involves a delay, so its ordering rules are checked.
class TestPlatformTimers : public QObject {
    Q_OBJECT
private slots:
    void firesInDeadlineOrderThenStartOrder() {
        FakeTimers t;
        QStringList seen;
        t.after(200, nullptr, [&] { seen << "b"; });
        t.after(100, nullptr, [&] { seen << "a"; });
        t.after(200, nullptr, [&] { seen << "c"; });
        // Stops 1 ms short of the two 200 ms deadlines; the next step lands exactly on them, and a
        // deadline that is just reached counts as due.
        t.advance(199);
        QCOMPARE(seen, QStringList({"a"}));
        t.advance(1);
        QCOMPARE(seen, QStringList({"a", "b", "c"}));
    }

    void timersStartedByCallbacksFireInTheSameAdvance() {
        FakeTimers t;
        QList<qint64> at;
        t.after(100, nullptr, [&] {
            at << t.now();
            t.after(50, nullptr, [&] { at << t.now(); });
        });
        t.advance(1000);
        // The inner delay runs from the callback's moment, so 100 + 50 = 150, not from the end of
        // the advance.
        QCOMPARE(at, QList<qint64>({100, 150}));
        QCOMPARE(t.now(), 1000);
    }

    void periodicCancelAndOwner() {
        FakeTimers t;
        int ticks = 0;
        const TimerId id = t.every(5000, nullptr, [&] { ++ticks; });
        t.advance(15000);
        QCOMPARE(ticks, 3);
        t.cancel(id);
        t.advance(15000);
        QCOMPARE(ticks, 3);

        int ownedRuns = 0;
        auto* owner = new QObject;
        t.after(10, owner, [&] { ++ownedRuns; });
        delete owner;
        t.advance(100);
        QCOMPARE(ownedRuns, 0);
        QCOMPARE(t.pendingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPlatformTimers)
#include "test_platform_timers.moc"
