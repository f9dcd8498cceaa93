#include "support/paint_recorder.h"
#include "timer36_test_support.h"

#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_result_display.h"
#include "app/games/timer36/timer36_wheel_stage.h"
#include "ui/anim/animation_scale.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <cmath>

using namespace kavra;
using namespace kavra::test;

namespace {
constexpr double kPi = anim::kPi;
constexpr double kPocket = 2 * kPi / 37;

bool close(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// The wheels of one controller on virtual time, at the real animation speed.
struct Wheels {
    explicit Wheels(TestApp& t, Timer36Controller& c)
        : clock([&t] { return t.timers.now(); }),
          plain(c, t.timers, 300, clock),
          ball(c, t.timers, 300, clock) {
        anim::setScale(1);
    }
    ~Wheels() { anim::setScale(0); }
    anim::Clock clock;
    WheelSpin plain;
    WheelSpins ball;
};
}  // namespace

// The wheel views as the controller drives them, on virtual time.
class TestTimer36Wheels : public QObject {
    Q_OBJECT
private slots:
    // A round: start, the stop 700 ms later, both wheels come to rest on the pocket.
    void wheelsFollowTheController_data() {
        QTest::addColumn<int>("target");
        for (int target : {0, 1, 18, 36}) QTest::addRow("target %d", target) << target;
    }
    void wheelsFollowTheController() {
        QFETCH(int, target);
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        Wheels w(t, c);
        c.notifyStart();
        QVERIFY(w.plain.moving() && w.ball.moving());
        t.timers.advance(700);
        c.notifyStop(target);
        t.timers.advance(1000);
        QCOMPARE(w.plain.state().phase, 0);  // the first turn completes first
        t.timers.advance(9000);
        QVERIFY(!w.plain.moving() && !w.ball.moving());
        QVERIFY(close(w.plain.angle(), target * kPocket));
        QVERIFY(close(w.ball.angle(), 10 * kPi + target * kPocket));
    }

    // A stop 6 s after the start (a late result) comes when the ball is already slowing down:
    // it runs on from there and both wheels come to rest on the announced pocket.
    void aLateStopStillBringsBothWheelsToItsPocket() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        Wheels w(t, c);
        c.notifyStart();
        t.timers.advance(6000);
        c.notifyStop(9);
        t.timers.advance(10000);
        QVERIFY(!w.plain.moving() && !w.ball.moving());
        QVERIFY(close(w.plain.angle(), 9 * kPocket));
        QVERIFY(close(std::remainder(w.ball.angle() - 9 * kPocket, 2 * kPi), 0));
    }

    // No stop: the plain wheel keeps turning in 2 s turns; the next round's start resets it.
    void missingStopKeepsTurning() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        Wheels w(t, c);
        c.notifyStart();
        t.timers.advance(61000);
        QVERIFY(w.plain.moving());
        QVERIFY(close(w.plain.angle(), kPi));
        c.newWheelRound();
        c.notifyStart();
        QVERIFY(!w.plain.stopAtMs());
        QVERIFY(close(w.plain.angle(), 0));
    }

    // A position off the wheel never moves a wheel; it is ignored with a diagnostic.
    void stopOutsideTheWheelIsIgnored_data() {
        QTest::addColumn<int>("position");
        QTest::newRow("37") << 37;
        QTest::newRow("-1") << -1;
        QTest::newRow("huge") << (1 << 30);
    }
    void stopOutsideTheWheelIsIgnored() {
        QFETCH(int, position);
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        Wheels w(t, c);
        c.notifyStart();
        t.timers.advance(500);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("wheel stop ignored"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("wheel stop ignored"));
        c.notifyStop(position);
        QVERIFY(!w.plain.stopAtMs() && !w.ball.stopAtMs());
        t.timers.advance(20000);
        QVERIFY(w.plain.moving());
        QVERIFY(close(w.ball.angle(), 10 * kPi));
    }

    // Zevar 36's wheels turn like Divi 36's: started by the round and run out to its result,
    // the plain wheel in its own 1.5 s turns.
    void zevarWheelsTurnLikeDivis() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Zevar36Controller>();
        Wheels w(t, c);
        c.notifyStart();
        QVERIFY(w.plain.spinning() && w.ball.spinning());
        t.timers.advance(1000);
        c.notifyStop(5);
        t.timers.advance(12000);
        QVERIFY(!w.plain.moving() && !w.ball.moving());
        QVERIFY(close(w.plain.angle(), 5 * kPocket));
        QVERIFY(close(std::remainder(w.ball.angle() - 5 * kPocket, 2 * kPi), 0));
        QCOMPARE(w.plain.curve().turnMs, 1500);
    }

    // Without animations (tests) a spin is at rest as soon as it has its stop.
    void noAnimationsRestAtOnce() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        WheelSpin plain(c, t.timers, 300, [&t] { return t.timers.now(); });
        c.notifyStart();
        c.notifyStop(4);
        QVERIFY(close(plain.angle(), 4 * kPocket));
        QVERIFY(!plain.moving());
    }

    // The turning stage looks up each tilted pixel in rings of the still disc; it must show
    // what the tilt and the turn show when drawn directly, at any point of the turn.
    void stageTurnMatchesDirectDrawing_data() {
        QTest::addColumn<bool>("zevar");
        QTest::addColumn<int>("ms");
        for (bool zevar : {false, true})
            for (int ms : {0, 2200, 4400, 13000})
                QTest::addRow("%s at %d ms", zevar ? "zevar" : "divi", ms) << zevar << ms;
    }
    void stageTurnMatchesDirectDrawing() {
        QFETCH(bool, zevar);
        QFETCH(int, ms);
        TestApp t;
        signIn(t);
        Timer36Controller& c =
            zevar ? static_cast<Timer36Controller&>(t.ctx().states.get<Zevar36Controller>())
                  : t.ctx().states.get<Divi36Controller>();
        anim::setScale(1);
        const anim::Clock clock = [&t] { return t.timers.now(); };
        const double stageW = zevar ? 0.29 : 0.235, wheelW = zevar ? 0.29 : 0.23;
        Timer36WheelStage stage(c, t.timers, QSizeF(1920 * stageW, 1080 * 0.55), 1920 * wheelW,
                                clock);
        t.timers.advance(ms);
        const auto draw = [&](bool remapped) {
            QImage img(stage.size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            stage.setRemapped(remapped);
            stage.render(p);
            return img;
        };
        const QImage fast = draw(true), direct = draw(false);
        anim::setScale(0);
        // The mean difference per channel over the disc, and the share of pixels that differ
        // clearly (edges of the pockets resampled a little differently, nothing more).
        const QRect disc = stage.discRect();
        double sum = 0;
        int far = 0, count = 0;
        for (int y = disc.top(); y <= disc.bottom(); ++y)
            for (int x = disc.left(); x <= disc.right(); ++x) {
                const QRgb a = fast.pixel(x, y), b = direct.pixel(x, y);
                const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                sum += d / 4.0;
                far += d > 200 ? 1 : 0;
                ++count;
            }
        QVERIFY2(sum / count < 6, qPrintable(QString::number(sum / count)));
        QVERIFY2(far < count / 50, qPrintable(QString::number(far)));
    }

    // Over its underlay the stage lays the turned disc on the underlay's pixels and copies
    // one opaque picture: what shows is the underlay with the stage's picture over it, rim
    // included.
    void stageOverItsUnderlayShowsTheStageOverIt() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        anim::setScale(1);
        const anim::Clock clock = [&t] { return t.timers.now(); };
        const QSizeF box(1920 * 0.235, 1080 * 0.55);
        const qint64 born = t.timers.now();
        Timer36WheelStage stage(c, t.timers, box, 1920 * 0.23, clock);
        Timer36WheelStage bare(c, t.timers, box, 1920 * 0.23, clock);
        t.timers.advance(2200);  // turned a little
        const auto stripes = [](QPainter& p, const QRect& area) {
            for (int x = area.left() - area.left() % 20; x <= area.right(); x += 20)
                p.fillRect(QRect(x, area.top(), 10, area.height()), QColor(40, 160, 90));
        };
        stage.setUnderlay(stripes);
        const QImage shown = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage expected(stage.size(), QImage::Format_RGB32);
        expected.fill(Qt::black);
        {
            QPainter p(&expected);
            stripes(p, expected.rect());
            bare.render(p);
        }
        anim::setScale(0);
        QCOMPARE(shown.size(), expected.size());
        int off = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                off += std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                               std::abs(qBlue(a) - qBlue(b)) > 2
                           ? 1
                           : 0;
            }
        QVERIFY2(off == 0, qPrintable(QString::number(off)));
        QVERIFY(stage.turnFrames() > 0);

        // Turned further, a step rewrites only the disc's pixels; the picture is still the
        // one a stage drawing it afresh at that turn shows.
        anim::setScale(1);
        qint64 freshNow = born;
        Timer36WheelStage fresh(c, t.timers, box, 1920 * 0.23, [&freshNow] { return freshNow; });
        fresh.setUnderlay(stripes);
        t.timers.advance(3100);
        freshNow = t.timers.now();
        const int frames = stage.turnFrames();
        const QImage later = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage afresh = fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
        anim::setScale(0);
        QCOMPARE(stage.turnFrames(), frames + 1);
        QVERIFY(later != shown);
        QCOMPARE(later, afresh);
    }

    // Zevar 36's stage is red: a red ring shows round its wheel. Divi 36's is not.
    void zevarStageIsRed_data() {
        QTest::addColumn<bool>("zevar");
        QTest::addRow("divi") << false;
        QTest::addRow("zevar") << true;
    }
    void zevarStageIsRed() {
        QFETCH(bool, zevar);
        TestApp t;
        signIn(t);
        Timer36Controller& c =
            zevar ? static_cast<Timer36Controller&>(t.ctx().states.get<Zevar36Controller>())
                  : t.ctx().states.get<Divi36Controller>();
        const double stageW = zevar ? 0.29 : 0.235, wheelW = zevar ? 0.29 : 0.23;
        Timer36WheelStage stage(c, t.timers, QSizeF(1920 * stageW, 1080 * 0.55), 1920 * wheelW,
                                [] { return qint64(0); });
        QImage img(stage.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        stage.render(p);
        p.end();
        // Pure stage red lies only off the wheel (its face has no such red).
        int red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb px = img.pixel(x, y);
                red += qRed(px) > 230 && qGreen(px) < 25 && qBlue(px) < 25 ? 1 : 0;
            }
        if (zevar)
            QVERIFY2(red > 5000, qPrintable(QString::number(red)));
        else
            QCOMPARE(red, 0);
    }

    // While it turns, the stage repaints its disc only, and not on every frame of the display.
    void stageTurnRepaintsOnlyItsDisc() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        anim::setScale(1);
        test::PaintRecorder paints;
        Timer36WheelStage stage(c, t.timers, QSizeF(1920 * 0.235, 1080 * 0.55), 1920 * 0.23,
                                [&t] { return t.timers.now(); });
        stage.installEventFilter(&paints);
        stage.show();
        QCoreApplication::processEvents();
        paints.rects.clear();
        for (int ms = 0; ms < 2000; ms += anim::kFrameMs) {
            t.timers.advance(anim::kFrameMs);
            QCoreApplication::processEvents();
        }
        anim::setScale(0);
        const int frames = static_cast<int>(paints.rects.size());
        QVERIFY2(frames >= 2000 / stage.turnStepMs() / 2, qPrintable(QString::number(frames)));
        QVERIFY2(frames < 2000 / anim::kFrameMs / 2, qPrintable(QString::number(frames)));
        for (const QRect& r : paints.rects) QVERIFY(stage.discRect().contains(r));
    }

    void resultBoxTexts() {
        TestApp t;
        signIn(t);
        auto& divi = t.ctx().states.get<Divi36Controller>();
        auto& zevar = t.ctx().states.get<Zevar36Controller>();
        auto& diviResults = t.ctx().states.get<Divi36LastResultViewModel>();
        auto& zevarResults = t.ctx().states.get<Zevar36LastResultViewModel>();
        const QSizeF screen(1920, 1080);
        Timer36ResultBox d(divi, diviResults, t.timers, screen);
        Timer36ResultBox z(zevar, zevarResults, t.timers, screen);
        QCOMPARE(d.size(), QSize(422, 238));
        QCOMPARE(z.size(), QSize(384, 313));
        divi.chooseChip(50);
        divi.activeSingleBet(7, 50, t.ctx());
        QCOMPARE(d.stakeText(), QStringLiteral("Current Play : 50"));
        QCOMPARE(d.wonText(), QStringLiteral("You Won  0"));
        QCOMPARE(z.stakeText(), QStringLiteral("0"));
        QCOMPARE(z.wonText(), QStringLiteral("You Won 0"));
        diviResults.setWinAmount(Json(350));
        QCOMPARE(d.wonText(), QStringLiteral("You Won  350"));
        // The wheel reaches past the strip's right edge and shows its upper band.
        QCOMPARE(d.wheelRect().right() - d.strip().right(), 1920 * 0.085);
        QCOMPARE(d.wheelRect().top(), d.strip().top());
    }

    // While its wheel turns, the result box repaints its strip alone, and the strip shows the
    // turned face as the smooth drawing does, but for the resampled edges of its pockets; the
    // lines under the strip stay as they were.
    void resultBoxTurnsItsStripAlone_data() {
        QTest::addColumn<bool>("zevar");
        QTest::addColumn<int>("ms");
        for (bool zevar : {false, true})
            for (int ms : {300, 1100, 2900})
                QTest::addRow("%s at %d ms", zevar ? "zevar" : "divi", ms) << zevar << ms;
    }
    void resultBoxTurnsItsStripAlone() {
        QFETCH(bool, zevar);
        QFETCH(int, ms);
        TestApp t;
        signIn(t);
        Timer36Controller& c =
            zevar ? static_cast<Timer36Controller&>(t.ctx().states.get<Zevar36Controller>())
                  : t.ctx().states.get<Divi36Controller>();
        Timer36LastResultViewModel& results =
            zevar ? static_cast<Timer36LastResultViewModel&>(
                        t.ctx().states.get<Zevar36LastResultViewModel>())
                  : t.ctx().states.get<Divi36LastResultViewModel>();
        anim::setScale(1);
        Timer36ResultBox box(c, results, t.timers, QSizeF(1920, 1080),
                             [&t] { return t.timers.now(); });
        box.wheel().start();
        t.timers.advance(ms);
        QVERIFY(box.wheel().moving());

        // What a repaint draws on a raster device, and what the smooth drawing shows.
        const auto draw = [&box](bool onDevice) {
            QImage img(box.size(), QImage::Format_RGB32);
            img.fill(Qt::black);
            QPainter p(&img);
            if (onDevice) {
                box.render(p, QRegion(box.rect()));
            } else {
                // A painter with a clip of its own takes the smooth path.
                p.setClipRect(box.rect());
                box.render(p, QRegion(box.rect()));
            }
            return img;
        };
        const QImage fast = draw(true), smooth = draw(false);
        const QRect strip = box.strip().toAlignedRect();
        double sum = 0;
        int far = 0, count = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const QRgb a = fast.pixel(x, y), b = smooth.pixel(x, y);
                const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b));
                if (y > strip.bottom()) {
                    QVERIFY2(d == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    continue;
                }
                sum += d / 3.0;
                far += d > 150 ? 1 : 0;
                ++count;
            }
        QVERIFY2(sum / count < 8, qPrintable(QString::number(sum / count)));
        QVERIFY2(far < count / 20, qPrintable(QString::number(far)));
        // The turned face really is in the strip: it differs from the strip at rest.
        box.wheel().start();
        anim::setScale(0);
        QVERIFY(draw(false) != smooth);

        // Shown, every frame of the turn repaints the strip and nothing under it.
        anim::setScale(1);
        box.wheel().start();
        test::PaintRecorder paints;
        box.installEventFilter(&paints);
        box.show();
        QCoreApplication::processEvents();
        paints.rects.clear();
        for (int i = 0; i < 20; ++i) {
            t.timers.advance(anim::kFrameMs);
            QCoreApplication::processEvents();
        }
        anim::setScale(0);
        QVERIFY2(paints.rects.size() >= 10, qPrintable(QString::number(paints.rects.size())));
        for (const QRect& r : paints.rects) QVERIFY(strip.contains(r));
    }

    // The winning number is hidden in Divi 36 from betting's close to the announcement.
    void winningNumber() {
        TestApp t;
        signIn(t);
        auto& divi = t.ctx().states.get<Divi36Controller>();
        auto& zevar = t.ctx().states.get<Zevar36Controller>();
        Timer36WinningNumber d(divi, QSizeF(1920, 1080));
        Timer36WinningNumber z(zevar, QSizeF(1920, 1080));
        divi.notifyData(1);  // 26, black: shown yellow
        zevar.notifyData(0);
        QCOMPARE(d.text(), QStringLiteral("26"));
        QCOMPARE(d.colour(), timer36::toQColor(timer36::ResultColour::Yellow));
        divi.isHideValue(true);
        zevar.isHideValue(true);
        QCOMPARE(d.text(), QString());
        QCOMPARE(z.text(), QStringLiteral("0"));
        QCOMPARE(z.colour(), timer36::toQColor(timer36::ResultColour::Green));
        divi.isHideValue(false);
        divi.notifyData(40);  // off the wheel: nothing to show
        QCOMPARE(d.text(), QString());
    }

    // The screen passes the ring a share within 0..1 whatever the tick says.
    void ringFractionAndColour_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("45 s") << 45 << 1.0 << QColor(0, 255, 0, 195);
        QTest::newRow("40 s") << 40 << 1.0 << QColor(0, 255, 0, 195);
        QTest::newRow("21 s") << 21 << 21 / 40.0 << QColor(0, 255, 0, 195);
        QTest::newRow("20 s") << 20 << 0.5 << QColor(255, 255, 0, 195);
        QTest::newRow("6 s") << 6 << 6 / 40.0 << QColor(255, 255, 0, 195);
        QTest::newRow("5 s") << 5 << 5 / 40.0 << QColor(255, 0, 0, 195);
        QTest::newRow("-3 s") << -3 << 0.0 << QColor(255, 0, 0, 195);
    }
    void ringFractionAndColour() {
        QFETCH(int, seconds);
        QFETCH(double, fraction);
        QFETCH(QColor, colour);
        const Timer36Look& look = Timer36Variant::divi36().look;
        QCOMPARE(timer36::ringFraction(seconds, look), fraction);
        QCOMPARE(timer36::ringColour(seconds, look), colour);
    }
};

QTEST_MAIN(TestTimer36Wheels)
#include "test_timer36_wheels.moc"
