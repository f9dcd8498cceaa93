// What reaches the log: bounded lines, and repeated warnings counted instead of written.
#include "app/shell/bounded_log.h"

#include <QTest>

using kavra::LogLimiter;

class TestShellLog : public QObject {
    Q_OBJECT
private slots:
    void linesAreBounded_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("tail");  // how the written line ends
        QTest::newRow("short") << int(QtWarningMsg) << 10 << "xxxxxxxxxx";
        QTest::newRow("at the bound")
            << int(QtWarningMsg) << int(LogLimiter::kMaxLineChars) << "xxx";
        QTest::newRow("five megabytes, warning")
            << int(QtWarningMsg) << 5'000'000 << QStringLiteral("xxx... (5000000 characters)");
        QTest::newRow("five megabytes, debug")
            << int(QtDebugMsg) << 5'000'000 << QStringLiteral("xxx... (5000000 characters)");
    }
    void linesAreBounded() {
        QFETCH(int, type);
        QFETCH(int, length);
        QFETCH(QString, tail);
        LogLimiter limiter;
        const QStringList lines =
            limiter.admit(QtMsgType(type), "kavra.net", QString(length, QLatin1Char('x')), 0);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith(tail));
        QVERIFY(lines[0].size() <= LogLimiter::kMaxLineChars + 30);
    }

    // A flood of one kind of warning writes its share per window, then the count of what it
    // left out. Numbers and quoted values do not make another kind.
    void repeatedWarningsAreCounted() {
        LogLimiter limiter;
        const auto junk = [](int i) {
            return QStringLiteral("\"zor_divi36\" tick dropped: \"{\\\"x\\\":%1}\" %2")
                .arg(i * 7919)
                .arg(i);
        };
        int written = 0;
        for (int i = 0; i < 1000; ++i)
            written += int(limiter.admit(QtWarningMsg, "kavra.live", junk(i), i).size());
        QCOMPARE(written, LogLimiter::kRepeatsPerWindow);

        // Another kind, another category, a critical and a debug line pass meanwhile.
        const QString other = QStringLiteral("GET failed");
        QCOMPARE(limiter.admit(QtWarningMsg, "kavra.live", other, 1000), QStringList{other});
        QCOMPARE(limiter.admit(QtWarningMsg, "kavra.sio", junk(1), 1000), QStringList{junk(1)});
        QCOMPARE(limiter.admit(QtCriticalMsg, "kavra.live", junk(1), 1000), QStringList{junk(1)});
        QCOMPARE(limiter.admit(QtDebugMsg, "kavra.live", junk(1), 1000), QStringList{junk(1)});

        // The next window starts with the count of the last one's left-out lines.
        const qint64 next = LogLimiter::kWindowMs + 5;
        QCOMPARE(limiter.admit(QtWarningMsg, "kavra.live", junk(2), next),
                 (QStringList{QStringLiteral("(980 more lines like the next one were left out)"),
                              junk(2)}));
        QCOMPARE(limiter.admit(QtWarningMsg, "kavra.live", junk(3), next + 1),
                 QStringList{junk(3)});
    }

    // Ever-new kinds cannot grow what the limiter remembers without bound, nor hold back lines.
    void kindsAreBounded() {
        LogLimiter limiter;
        for (int i = 0; i < 10 * LogLimiter::kMaxKinds; ++i) {
            const QString line = QStringLiteral("new ") + QChar(0x4e00 + i);
            QCOMPARE(limiter.admit(QtWarningMsg, "kavra.x", line, i), QStringList{line});
        }
    }
};

QTEST_GUILESS_MAIN(TestShellLog)
#include "test_shell_log.moc"
