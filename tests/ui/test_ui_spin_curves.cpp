#include "ui/anim/spin_curves.h"

#include <QTest>
#include <cmath>
#include <optional>

using namespace kavra::anim;

namespace {
bool close(double a, double b, double eps = 1e-9) {
    return std::abs(a - b) < eps;
}
constexpr double kPocket = kTwoPi / 37;
}  // namespace

// Wheel motions as pure functions of time, sampled at chosen instants.
class TestUiSpinCurves : public QObject {
    Q_OBJECT
private slots:
    void easeOutQuart_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("value");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("quarter") << 0.25 << 1 - std::pow(0.75, 4);
        QTest::newRow("half") << 0.5 << 0.9375;
        QTest::newRow("end") << 1.0 << 1.0;
        QTest::newRow("past the end") << 1.5 << 1.0;
        QTest::newRow("before the start") << -1.0 << 0.0;
    }
    void easeOutQuart() {
        QFETCH(double, t);
        QFETCH(double, value);
        QVERIFY(close(kavra::anim::easeOutQuart(t), value));
    }

    // Where each wheel comes to rest for a pocket. Target 0 leaves the plain wheel where it
    // started and the ball after five whole turns.
    void endAngles_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<double>("plainRest");
        QTest::addColumn<double>("ballRest");
        for (int target : {0, 1, 18, 36})
            QTest::addRow("target %d", target)
                << target << target * kPocket << 10 * kPi + target * kPocket;
    }
    void endAngles() {
        QFETCH(int, target);
        QFETCH(double, plainRest);
        QFETCH(double, ballRest);
        const PlainSpin plain;
        const BallSpin ball;
        // The stop arrives in the first turn, as in a round.
        const qint64 stopAt = 700;
        const qint64 rests = plain.restsAtMs(stopAt, target);
        const PlainSpin::State end = plain.at(rests + 1, stopAt, target);
        QVERIFY(end.atRest);
        QVERIFY(close(end.angle(), plainRest));
        QVERIFY(close(plain.angle(rests + 60000, stopAt, target), plainRest));
        QVERIFY(close(ball.angle(ball.restsAtMs(), stopAt, target), ballRest));
        QVERIFY(close(ball.angle(ball.restsAtMs() + 60000, stopAt, target), ballRest));
    }

    // The plain wheel through a round: turns of 2 s until the stop, the middle turn to the
    // pocket, one more full turn. Sampled at instants (ms after the start).
    void plainWheelCurve_data() {
        QTest::addColumn<qint64>("t");
        QTest::addColumn<std::optional<qint64>>("stopAt");
        QTest::addColumn<int>("phase");
        QTest::addColumn<double>("angle");
        const std::optional<qint64> none;
        const std::optional<qint64> early = 500;  // during the first turn
        const double share = 18.0 / 37;           // target 18
        QTest::newRow("no stop: half a turn") << qint64(1000) << none << 0 << kPi;
        QTest::newRow("no stop: turns on") << qint64(7000) << none << 0 << kPi;
        QTest::newRow("stopped: first turn completes") << qint64(1500) << early << 0 << 1.5 * kPi;
        QTest::newRow("middle starts at 2 s") << qint64(2000) << early << 1 << 0.0;
        QTest::newRow("middle, 0.25 of a turn") << qint64(2500) << early << 1 << 0.5 * kPi;
        // The finish begins when the middle reaches 18/37 of a turn (~ 2973 ms).
        QTest::newRow("finish, half a turn on")
            << qint64(2000 + qint64(std::ceil(share * 2000)) + 1000) << early << 2
            << share * kTwoPi + kPi + (std::ceil(share * 2000) - share * 2000) / 2000 * kTwoPi;
        QTest::newRow("stop at 2.5 s: waits for the second turn")
            << qint64(3500) << std::optional<qint64>(2500) << 0 << 1.5 * kPi;
        QTest::newRow("stop exactly at a turn's end")
            << qint64(4000) << std::optional<qint64>(4000) << 1 << 0.0;
    }
    void plainWheelCurve() {
        QFETCH(qint64, t);
        QFETCH(std::optional<qint64>, stopAt);
        QFETCH(int, phase);
        QFETCH(double, angle);
        const PlainSpin::State s = PlainSpin{}.at(t, stopAt, 18);
        QCOMPARE(s.phase, phase);
        QVERIFY2(close(s.angle(), angle, 1e-6), qPrintable(QString::number(s.angle())));
    }

    void plainWheelZevarTurns() {
        const PlainSpin zevar{1500, 37};
        QVERIFY(close(zevar.angle(750, std::nullopt, 0), kPi));
        // Target 0: the middle phase ends at once and one full turn brings it back to the start.
        QCOMPARE(zevar.at(1500, qint64(100), 0).phase, 2);
        QVERIFY(close(zevar.angle(3000, qint64(100), 0), 0.0));
        QCOMPARE(zevar.restsAtMs(100, 0), qint64(3000));
    }

    // The ball: π/30 every 16 ms for 5 s, then a quartic ease-out over 4 s.
    void ballCurve_data() {
        QTest::addColumn<qint64>("t");
        QTest::addColumn<std::optional<qint64>>("stopAt");
        QTest::addColumn<double>("angle");
        const std::optional<qint64> stop = 3000;
        const BallSpin b;
        const double from = 312 * kPi / 30;  // the 312 steps due in 5 s
        const double to = 10 * kPi + 18 * kPocket;
        QTest::newRow("start") << qint64(0) << stop << 0.0;
        QTest::newRow("before the first step") << qint64(15) << stop << 0.0;
        QTest::newRow("first step") << qint64(16) << stop << kPi / 30;
        QTest::newRow("one second") << qint64(1000) << stop << 62 * kPi / 30;
        QTest::newRow("slow-down begins") << qint64(5000) << stop << from;
        QTest::newRow("half way through the slow-down")
            << qint64(7000) << stop << from + (to - from) * 0.9375;
        QTest::newRow("at rest") << qint64(9000) << stop << to;
        // Without a result the ball runs out to pocket 0.
        QTest::newRow("no stop") << qint64(9000) << std::optional<qint64>() << 10 * kPi;
        Q_UNUSED(b);
    }
    void ballCurve() {
        QFETCH(qint64, t);
        QFETCH(std::optional<qint64>, stopAt);
        QFETCH(double, angle);
        QVERIFY2(close(BallSpin{}.angle(t, stopAt, 18), angle, 1e-9),
                 qPrintable(QString::number(BallSpin{}.angle(t, stopAt, 18))));
    }

    // A result that comes once the slow-down has begun, or once the ball is at rest, is still
    // the result: the ball runs on from where it is, forwards and without a jump, and comes to
    // rest on that pocket, the slow-down's time after the stop.
    void aLateStopStillRestsOnItsPocket_data() {
        QTest::addColumn<qint64>("stopAt");
        QTest::newRow("as the slow-down begins") << qint64(5000);
        QTest::newRow("in the slow-down") << qint64(7000);
        QTest::newRow("as the ball comes to rest") << qint64(9000);
        QTest::newRow("long after it rested") << qint64(16000);
    }
    void aLateStopStillRestsOnItsPocket() {
        QFETCH(qint64, stopAt);
        const BallSpin b;
        const int pocket = 18;
        QCOMPARE(b.restsAtMs(stopAt), std::max<qint64>(9000, stopAt + 4000));
        const double rest = b.angle(b.restsAtMs(stopAt), stopAt, pocket);
        const double offPocket = std::remainder(rest - pocket * kPocket, 2 * kPi);
        QVERIFY2(close(offPocket, 0.0, 1e-9), qPrintable(QString::number(offPocket)));
        QVERIFY(close(b.angle(b.restsAtMs(stopAt) + 5000, stopAt, pocket), rest));
        // Up to the stop the spin is what it was without one.
        QVERIFY(close(b.angle(stopAt - 1, stopAt, pocket), b.angle(stopAt - 1, {}, pocket)));
        double last = b.angle(stopAt, stopAt, pocket);
        for (qint64 t = stopAt; t <= b.restsAtMs(stopAt); t += 16) {
            const double a = b.angle(t, stopAt, pocket);
            QVERIFY2(a >= last - 1e-9, qPrintable(QStringLiteral("backwards at %1 ms").arg(t)));
            QVERIFY2(a - last < kPi / 2, qPrintable(QStringLiteral("a jump at %1 ms").arg(t)));
            last = a;
        }
    }

    // The stage: 170π every 1500 s, about one turn every 17.6 s, repeating.
    void endlessTurn() {
        const EndlessTurn turn;
        QVERIFY(close(turn.angle(0), 0));
        QVERIFY(close(turn.angle(750000), 85 * kPi, 1e-6));
        QVERIFY(close(turn.angle(1500000), 0));
        QVERIFY(close(turn.angle(1500000 + 1000), turn.angle(1000)));
        const double oneTurnMs = 1500000.0 * 2 / 170;
        QVERIFY(close(oneTurnMs / 1000, 17.647, 1e-3));
    }
};

QTEST_MAIN(TestUiSpinCurves)
#include "test_ui_spin_curves.moc"
