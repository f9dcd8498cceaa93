// The frame report counts the frames a window really paints and times them, and sums up each
// second: the wrong count (a frame missed, or one counted twice through its own re-delivery)
// would make every figure measured with it wrong.
#include "ui/frame_report.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

using namespace kavra;

namespace {

class CountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::darkGreen);
    }
};

}  // namespace

class TestFrameReport : public QObject {
    Q_OBJECT
private slots:
    void summarizesASecond_data() {
        QTest::addColumn<std::vector<double>>("frames");
        QTest::addColumn<double>("cpuMs");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("cpuPercent");
        QTest::newRow("none") << std::vector<double>{} << 2.0 << 0 << 0.0 << 0.0 << 0.2;
        QTest::newRow("unsorted") << std::vector<double>{3.0, 1.0, 2.0} << 50.0 << 3 << 2.0 << 3.0
                                  << 5.0;
    }
    void summarizesASecond() {
        QFETCH(std::vector<double>, frames);
        QFETCH(double, cpuMs);
        QFETCH(int, count);
        QFETCH(double, median);
        QFETCH(double, max);
        QFETCH(double, cpuPercent);
        const auto s = FrameReport::summarize(frames, cpuMs, 1000);
        QCOMPARE(s.frames, count);
        QCOMPARE(s.medianMs, median);
        QCOMPARE(s.maxMs, max);
        QCOMPARE(s.cpuPercent, cpuPercent);
    }

    // Every repaint of the window is one frame, its paint really happens once, and the second
    // reports it.
    void countsThePaintsOfTheWindow() {
        CountingWidget window;
        window.resize(200, 120);
        std::vector<FrameReport::Second> seconds;
        FrameReport report(&window, [&](const FrameReport::Second& s) { seconds.push_back(s); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.paints > 0);
        for (int i = 0; i < 5; ++i) {
            window.update(QRect(0, 0, 10, 10));
            QTest::qWait(30);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!seconds.empty(), 3000);
        int frames = 0;
        for (const auto& s : seconds) frames += s.frames;
        // Frames reported after the last tally only go into the next second.
        QVERIFY2(
            frames >= 5 && frames <= window.paints,
            qPrintable(QStringLiteral("%1 frames for %2 paints").arg(frames).arg(window.paints)));
        QVERIFY(seconds.front().medianMs > 0);
        QVERIFY(seconds.front().maxMs >= seconds.front().medianMs);
        QVERIFY(seconds.front().text().contains(QLatin1String("frames/s")));
    }

    // Off by default: the program installs nothing unless the category is switched on.
    void logsOnlyWhenSwitchedOn() {
        QWidget window;
        QVERIFY(!FrameReport::logIfEnabled(&window, &window));
        QLoggingCategory::setFilterRules(QStringLiteral("kavra.frames.debug=true"));
        QVERIFY(FrameReport::logIfEnabled(&window, &window));
        QLoggingCategory::setFilterRules(QString());
    }
};

QTEST_MAIN(TestFrameReport)
#include "test_frame_report.moc"
