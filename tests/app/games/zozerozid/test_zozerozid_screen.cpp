// The ten-number wheel game's screen pieces: the wheel's motion and end angles, the rules the
// screen shows by (circle fill, timer text, blinking and enabling), the blinking controls, and
// the screen itself on fakes, tapped like a player.
#include "zozerozid_test_support.h"

#include "app/games/common/exit_popup.h"
#include "app/games/zozerozid/zozerozid_history.h"
#include "app/games/zozerozid/zozerozid_rules.h"
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/zozerozid/zozerozid_table.h"
#include "app/games/zozerozid/zozerozid_wheel.h"
#include "app/games/zozerozid/zozerozid_widgets.h"
#include "support/paint_recorder.h"
#include "ui/anim/animation_scale.h"
#include "ui/gif_widget.h"
#include "ui/image_widget.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <memory>

using namespace kavra;
using namespace kavra::test;

// Drives the wheel game's screen code on virtual time and with canned server replies, so spins,
// blinks and result delays are checked without real waiting. The wheel tests feed start and stop
// signals through the controller and read back the phase and angle. The rule tests call plain
// functions with tables of boundary values. The screen tests push ticks and replies, tap widgets
// and then compare what the widgets show with what the controller holds. Painted state is read
// after processEvents where an update may still be queued.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

constexpr double kTwoPi = 2 * M_PI;

// Angles compare modulo a turn.
bool sameAngle(double a, double b) {
    // The remainder lies from 0 up to just under a turn, so equal angles can land at either end.
    // For 0 and a turn less 1e-7, d is nearly 2π and only the second test accepts the pair.
    const double d = std::fmod(std::abs(a - b), kTwoPi);
    return d < 1e-6 || kTwoPi - d < 1e-6;
}

// A wheel on virtual time at the real animation speed.
struct WheelRig {
    // Declared first so that it is destroyed last: the wheel holds its timers, and the clock
    // lambda reads them through this rig.
    TestApp t;
    ZozErozidController* c = nullptr;
    std::unique_ptr<ZozErozidWheel> wheel;
    WheelRig() {
        c = &startZoz(t);
        // The scale is set before the wheel is built, because the timings checked below hold at
        // full speed.
        anim::setScale(1);
        wheel =
            std::make_unique<ZozErozidWheel>(*c, t.timers, 300, [this] { return t.timers.now(); });
    }
    ~WheelRig() {
        // The wheel goes first, while the timers and controller it uses still exist. The scale
        // then returns to 0, so tests that run later don't inherit real-length animations.
        wheel.reset();
        anim::setScale(0);
    }
};

// Without a point the click lands in the widget's centre. QPoint counts (0, 0) as null, so a tap
// at exactly the top left corner also goes to the centre.
void tap(QWidget* w, QPoint at = {}) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

}  // namespace

class TestZozErozidScreen : public QObject {
    Q_OBJECT
private slots:
    // Where the wheel rests: index twentieths of a turn clockwise, the sector at the top.
    void wheelEndAngles_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("stopAtMs");
        QTest::addColumn<int>("restsAtMs");
        // Compared modulo a turn and in radians: index 10 is 10/20 of 2π, which is π.
        QTest::addColumn<double>("angle");
        // A stop in the first free turn lets it complete (1200 ms), the approach takes
        // index/20 of 1200 ms, the run-out 3000 ms.
        QTest::newRow("0") << 0 << 300 << 1200 + 0 + 3000 << 0.0;
        QTest::newRow("10") << 10 << 300 << 1200 + 600 + 3000 << M_PI;
        QTest::newRow("19") << 19 << 300 << 1200 + 1140 + 3000 << kTwoPi * 19 / 20;
        // 2500 ms falls in the third turn, which runs from 2400 to 3600. That turn is completed,
        // 5/20 of 1200 adds 300 for the approach and the run-out adds 3000, so the wheel rests at
        // 6900 ms, a quarter turn round.
        QTest::newRow("stop in the third turn") << 5 << 2500 << 3600 + 300 + 3000 << kTwoPi / 4;
    }
    void wheelEndAngles() {
        QFETCH(int, index);
        QFETCH(int, stopAtMs);
        QFETCH(int, restsAtMs);
        QFETCH(double, angle);
        WheelRig r;
        r.c->notifyStart();
        QVERIFY(r.wheel->spinning());
        r.t.timers.advance(stopAtMs);
        r.c->notifyStop(index);
        QVERIFY(r.wheel->resultReceived());
        // Both times count from the start, and stopAtMs has already passed. For index 0 this
        // advances 3880 ms to 4180, 20 ms before the rest at 4200. The 40 ms step below then ends
        // 20 ms after it, so the rest time is pinned from both sides.
        r.t.timers.advance(restsAtMs - stopAtMs - 20);
        QVERIFY(r.wheel->spinning());
        QCOMPARE(r.wheel->state().phase, 2);
        r.t.timers.advance(40);
        QVERIFY(!r.wheel->spinning());
        QVERIFY2(sameAngle(r.wheel->angle(), angle), qPrintable(QString::number(r.wheel->angle())));
        // The pure curve says the same.
        QCOMPARE(ZozErozidSpin::curve().restsAtMs(stopAtMs, index), qint64(restsAtMs));
        // At rest it keeps the angle; no frames are due any more.
        r.t.timers.advance(5000);
        QVERIFY(sameAngle(r.wheel->angle(), angle));
    }

    void wheelRunsFreeUntilAStop() {
        WheelRig r;
        r.c->notifyStart();
        // Five whole turns and 300 ms more, so the clock stands at 6300 and the wheel a quarter
        // turn into its sixth turn, still in phase 0.
        r.t.timers.advance(1200 * 5 + 300);
        QCOMPARE(r.wheel->state().phase, 0);
        QVERIFY(sameAngle(r.wheel->angle(), kTwoPi * 300 / 1200));
        QVERIFY(r.wheel->spinning());
        // The run-out starts where the approach reached the sector: no jump.
        r.c->notifyStop(4);
        // The sixth turn needs 900 ms more and the approach to sector 4 takes 4/20 of 1200, or 240
        // ms. Stopping 1 ms short and then advancing 2 puts the two readings on either side of the
        // change to the run-out. One sector is about 0.314 radians, so a limit of 0.01 catches a
        // jump of even a small part of one.
        r.t.timers.advance(900 + 240 - 1);
        const double before = r.wheel->angle();
        r.t.timers.advance(2);
        QVERIFY(std::abs(r.wheel->angle() - before) < 0.01);
    }

    // A sector beyond the wheel is no target: ignored with a log line, and the spin finishes
    // its turn and comes to rest unturned instead of turning for ever.
    void wheelIgnoresASectorBeyondTheWheel_data() {
        QTest::addColumn<int>("index");
        // The wheel has 20 sectors, 0 to 19, so 20 is the first index past the end, and -1 below
        // covers the other side.
        QTest::newRow("20") << 20;
        QTest::newRow("37") << 37;
        QTest::newRow("-1") << -1;
    }
    void wheelIgnoresASectorBeyondTheWheel() {
        QFETCH(int, index);
        WheelRig r;
        r.c->notifyStart();
        r.t.timers.advance(500);
        // Must come before the stop that logs the message. Qt Test also fails the test if an
        // expected message never arrives, so this checks that the warning is written.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("wheel stop: sector .* is not on the wheel"));
        r.c->notifyStop(index);
        // The clock reaches 4700 ms. The first turn ends at 1200 and the run-out, with no approach
        // added, at 4200, so the wheel is at rest by now.
        r.t.timers.advance(1200 + 3000);
        QVERIFY(!r.wheel->spinning());
        QVERIFY(sameAngle(r.wheel->angle(), 0));
    }

    // The turning face is written straight into the image a render paints on, at the widget's
    // offset there; a painter that clips gets it through a picture of its own. Both show the
    // same wheel, sampled in blocks while it turns fast and in full in the slow run-out.
    void wheelDrawsTheSameStraightOrThroughAPicture_data() {
        QTest::addColumn<bool>("runningOut");
        QTest::newRow("free turns") << false;
        QTest::newRow("slow end of the run-out") << true;
    }
    void wheelDrawsTheSameStraightOrThroughAPicture() {
        QFETCH(bool, runningOut);
        WheelRig r;
        r.c->notifyStart();
        r.t.timers.advance(300);
        if (runningOut) {
            r.c->notifyStop(7);
            // Sector 7 rests at 1200 + 420 + 3000 = 4620 ms. Taking off the 300 already passed and
            // 200 more leaves the wheel 200 ms before its rest, where it turns slowly but is still
            // spinning.
            r.t.timers.advance(ZozErozidSpin::curve().restsAtMs(300, 7) - 300 - 200);
        }
        QVERIFY(r.wheel->spinning());
        const QPoint offset(38, 22);
        // With the offset of (38, 22) the extra size leaves a green margin on all four sides: 42
        // pixels on the right and 28 below.
        const QSize size = r.wheel->size() + QSize(80, 50);
        QImage straight(size, QImage::Format_ARGB32_Premultiplied);
        straight.fill(Qt::darkGreen);
        // DrawChildren alone leaves out the window background, which would otherwise paint over
        // the green that the pixel counts below rely on.
        r.wheel->render(&straight, offset, QRegion(), QWidget::DrawChildren);
        QImage through(size, QImage::Format_ARGB32_Premultiplied);
        through.fill(Qt::darkGreen);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter p(&through);
            // The clip covers the whole image and cuts nothing off. It is set only so that the
            // painter has clipping on, which sends the wheel down the other drawing path.
            p.setClipRect(through.rect());
            r.wheel->render(&p, offset, QRegion(), QWidget::DrawChildren);
        }
        int differing = 0, wheel = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                differing += straight.pixel(x, y) != through.pixel(x, y);
                wheel += straight.pixel(x, y) != QColor(Qt::darkGreen).rgb();
            }
        // Fewer than one pixel in 200 may differ, which for a 400 by 400 image means under 800.
        // Small differences at edges pass, while a shifted or differently turned face would not.
        QVERIFY2(differing < size.width() * size.height() / 200,
                 qPrintable(QString::number(differing)));
        // The wheel is there, and nothing outside the widget was touched.
        QVERIFY(wheel > r.wheel->width() * r.wheel->height() / 2);
        // Looks at the last column left of the widget and, below, the first column right of it,
        // both at mid height. Drawing that ignored the offset or ran past the widget would colour
        // one of them.
        QCOMPARE(straight.pixelColor(offset.x() - 1, offset.y() + r.wheel->height() / 2),
                 QColor(Qt::darkGreen));
        QCOMPARE(
            straight.pixelColor(offset.x() + r.wheel->width(), offset.y() + r.wheel->height() / 2),
            QColor(Qt::darkGreen));
    }

    // A frame of the turning wheel repaints its face's ellipse, every pixel the turn changes
    // and nothing of the box's corners, where the table's controls stand over it.
    void wheelFrameRepaintsOnlyItsFace() {
        WheelRig r;
        r.wheel->setParent(r.t.window.get());
        r.wheel->move(10, 10);
        r.wheel->show();
        r.c->notifyStart();
        r.t.timers.advance(300);
        QCoreApplication::processEvents();
        const QRegion region = r.wheel->frameRegion();
        const QRect box = r.wheel->rect();
        for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(),
                                    box.bottomRight(), box.topLeft() + QPoint(box.width() / 7, 8)})
            QVERIFY(!region.contains(corner));
        QVERIFY(region.contains(box.center()));
        QVERIFY(region.rectCount() <= 24);

        const auto shot = [&] {
            QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            r.wheel->render(&img);
            return img;
        };
        const QImage before = shot();
        test::PaintRecorder paints;
        r.wheel->installEventFilter(&paints);
        r.t.timers.advance(anim::kFrameMs);
        QCoreApplication::processEvents();
        QVERIFY(!paints.rects.isEmpty());
        for (const QRegion& painted : paints.regions)
            QVERIFY2((painted - region).isEmpty(),
                     qPrintable(QStringLiteral("%1 rectangles, %2 beyond")
                                    .arg(painted.rectCount())
                                    .arg((painted - region).rectCount())));
        const QImage after = shot();
        int changed = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ++changed;
                    QVERIFY2(region.contains(QPoint(x, y)),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
        QVERIFY(changed > box.width() * box.height() / 4);
    }

    // On the table, a frame of the turning wheel leaves out what the controls over it hide
    // with their opaque pictures (a number cell, the bottom bar): neither the face nor the
    // control is drawn there again. A control hidden meanwhile hides nothing any more.
    void wheelFrameLeavesOutWhatControlsHide() {
        TestApp t(QSize(1280, 720));
        auto& c = startZoz(t, 5000);
        auto* screen = new ZozErozid(t.ctx());
        t.nav().push(screen, QStringLiteral("/zozErozid"));
        t.window->show();
        anim::setScale(1);
        c.notifyStart();
        t.timers.advance(300);
        QCoreApplication::processEvents();
        ZozErozidWheel* wheel = screen->wheel();
        QVERIFY(wheel->spinning());
        // A number cell's tile, a button of the middle band and the treasure chests stand over
        // the face, each with its opaque part in its own coordinates.
        ZozNumberCell* cell = screen->cell(5);
        BlinkingButton* take = screen->takeButton();
        GifWidget* treasure = screen->treasure();
        const std::vector<std::pair<QWidget*, QRegion>> controls = {
            {cell, cell->opaqueArea()},
            {take, take->opaqueArea()},
            {treasure, treasure->opaqueArea()}};
        std::vector<std::unique_ptr<test::PaintRecorder>> controlPaints;
        QRegion hidden;
        for (const auto& [control, opaque] : controls) {
            const QRegion onWheel = opaque.translated(control->pos() - wheel->pos());
            QVERIFY2(wheel->frameRegion().intersects(onWheel), qPrintable(control->objectName()));
            QVERIFY(!wheel->frameUpdateRegion().intersects(onWheel));
            hidden += onWheel;
            controlPaints.push_back(std::make_unique<test::PaintRecorder>());
            control->installEventFilter(controlPaints.back().get());
        }
        test::PaintRecorder paints;
        wheel->installEventFilter(&paints);
        t.timers.advance(anim::kFrameMs);
        QCoreApplication::processEvents();
        QVERIFY(!paints.regions.isEmpty());
        for (const QRegion& painted : paints.regions) QVERIFY(!painted.intersects(hidden));
        // Only the controls' edges beyond their opaque parts are drawn again.
        for (size_t i = 0; i < controls.size(); ++i)
            for (const QRegion& painted : controlPaints[i]->regions)
                QVERIFY(!painted.intersects(controls[i].second));
        for (const auto& [control, opaque] : controls) {
            control->hide();
            QVERIFY(wheel->frameUpdateRegion().intersects(
                opaque.translated(control->pos() - wheel->pos())));
        }
        anim::setScale(0);
    }

    // A stop while the wheel rests (the round's start went by before the table opened) starts
    // it, and it runs out to the stop; the round's own start after that is the same spin. A
    // stop kept for a start on its way (the result beat the start) waits for it.
    void wheelStopWhileIdleIsKeptForItsRound() {
        WheelRig r;
        r.c->notifyStop(7);
        QVERIFY(r.wheel->spinning());
        QVERIFY(r.wheel->resultReceived());
        r.t.timers.advance(10000);
        QVERIFY(!r.wheel->spinning());
        r.c->notifyStart();
        QVERIFY(!r.wheel->spinning());

        r.c->newWheelRound();
        r.c->expectWheelStart();
        r.c->notifyStop(5);
        QVERIFY(!r.wheel->spinning());
        r.c->notifyStart();
        QVERIFY(r.wheel->resultReceived());
        r.t.timers.advance(10000);
        QVERIFY(!r.wheel->spinning());

        r.c->notifyStop(3);
        r.c->newWheelRound();
        r.c->notifyStart();
        r.t.timers.advance(10000);
        QVERIFY(r.wheel->spinning());
        QVERIFY(!r.wheel->resultReceived());
    }

    // The amounts are the first and last of each colour band, so a limit moved by one fails a row.
    // The bands start at 1, 5, 10, 50, 100, 500, 1000 and 5000, and the last has no upper end. The
    // bands from 10 and from 500 share a colour.
    void circleFill_data() {
        // A test column needs a type known to Qt's meta-type system, which is why the optional is
        // declared as one at the top.
        QTest::addColumn<std::optional<qint64>>("amount");
        QTest::addColumn<QString>("fill");
        QTest::newRow("no record") << std::optional<qint64>() << "";
        for (auto [a, c] :
             std::initializer_list<std::pair<qint64, const char*>>{{1, "#4caf50"},
                                                                   {4, "#4caf50"},
                                                                   {5, "#fbc02d"},
                                                                   {9, "#fbc02d"},
                                                                   {10, "#e91e63"},
                                                                   {49, "#e91e63"},
                                                                   {50, "#f44336"},
                                                                   {99, "#f44336"},
                                                                   {100, "#2196f3"},
                                                                   {499, "#2196f3"},
                                                                   {500, "#e91e63"},
                                                                   {999, "#e91e63"},
                                                                   {1000, "#ff9800"},
                                                                   {4999, "#ff9800"},
                                                                   {5000, "#9c27b0"},
                                                                   {250000, "#9c27b0"}})
            QTest::addRow("%lld", static_cast<long long>(a)) << std::optional<qint64>(a) << c;
    }
    void circleFill() {
        QFETCH(std::optional<qint64>, amount);
        const auto fill = zoz::circleFill(amount);
        // A missing colour becomes an empty string, which equals the empty text of the "no record"
        // row.
        QTEST(fill ? fill->name() : QString(), "fill");
    }

    // Status 1 shows the seconds padded to two digits, and 60 stays 60 instead of turning into a
    // minute. The other statuses listed show "Waiting" whatever the seconds are, as with status 2
    // and 9 seconds.
    void shownTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("timer");
        QTest::newRow("betting 7") << 1 << 7 << "00 : 07";
        QTest::newRow("betting 9") << 1 << 9 << "00 : 09";
        QTest::newRow("betting 60") << 1 << 60 << "00 : 60";
        QTest::newRow("result phase") << 2 << 9 << "Waiting";
        QTest::newRow("before any tick") << 0 << 0 << "Waiting";
    }
    void shownTexts() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QTEST(zoz::timerText(status, seconds), "timer");
    }

    // Which controls blink and which act, and when a number takes a tap.
    void controlRules_data() {
        QTest::addColumn<bool>("hasBets");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("blinks");
        QTest::addColumn<bool>("acts");
        QTest::newRow("unsent bets") << true << false << true << true << true;
        QTest::newRow("sent, answer awaited") << true << true << false << false << false;
        QTest::newRow("bets, not pending") << true << false << false << false << true;
        QTest::newRow("no bets") << false << false << true << false << false;
        QTest::newRow("locked with pending") << true << true << true << false << false;
    }
    void controlRules() {
        QFETCH(bool, hasBets);
        QFETCH(bool, locked);
        QFETCH(bool, pending);
        QTEST(zoz::cancelOrBetOkBlinks(hasBets, locked, pending), "blinks");
        QTEST(zoz::cancelOrBetOkActs(hasBets, locked), "acts");
    }

    void tapAndTakeRules() {
        // The arguments are status, seconds and locked. Six seconds is the last moment a number
        // takes a tap; five is already too late.
        QVERIFY(zoz::numberTapAllowed(1, 6, false));
        QVERIFY(!zoz::numberTapAllowed(1, 5, false));
        QVERIFY(!zoz::numberTapAllowed(2, 9, false));
        QVERIFY(!zoz::numberTapAllowed(1, 30, true));
        QVERIFY(zoz::takeBlinks(50, true));
        QVERIFY(!zoz::takeBlinks(0, true));
        QVERIFY(!zoz::takeBlinks(50, false));
        // A cell lights only when its number is the winning one and the result is on show; with no
        // winning number nothing lights.
        QVERIFY(zoz::cellHighlighted(3, 3, true));
        QVERIFY(!zoz::cellHighlighted(3, 3, false));
        QVERIFY(!zoz::cellHighlighted(3, std::nullopt, true));
        QCOMPARE(zoz::bottomMessage(QString()),
                 QStringLiteral("Please Bet to Start Game . Minimum Bet=5"));
    }

    void blinkingControls() {
        TestApp t;
        t.start();
        QWidget host(t.window.get());
        host.show();
        // These widgets are children of host but live on the stack. Declared after it, they are
        // destroyed before it and leave its child list, so host doesn't delete them a second time.
        BlinkingTakeOption take({100, 40}, false, QStringLiteral("left"), t.timers, &host);
        BlinkingTakeOption ok({100, 40}, false, QStringLiteral("right"), t.timers, &host);
        BlinkingTakeOption other({100, 40}, false, QStringLiteral("middle"), t.timers, &host);
        BlinkingCancelRepeat cancel({100, 40}, true, t.timers, &host);
        BlinkingStar star(t.timers, &host);
        // Children added to a parent that is already visible stay hidden until shown themselves,
        // and the blinking timers depend on being on screen.
        for (QWidget* w : std::initializer_list<QWidget*>{&take, &ok, &other, &cancel, &star})
            w->show();
        QVERIFY(star.lit());
        QCOMPARE(take.label(), QStringLiteral("Take"));
        QCOMPARE(ok.label(), QStringLiteral("Bet Ok"));
        QCOMPARE(other.label(), QStringLiteral("Bet Ok"));
        QVERIFY(!cancel.lit());
        t.timers.advance(1000);
        QVERIFY(cancel.lit());
        take.setBlinking(true);
        t.timers.advance(500);
        QVERIFY(take.lit());
        t.timers.advance(500);
        QVERIFY(!take.lit());
        // The option lit after 500 ms and went dark after 1000, so this third step leaves it lit.
        // Switching the blinking off must then darken it, not merely freeze it as it is.
        t.timers.advance(500);
        take.setBlinking(false);
        QVERIFY(!take.lit());
        QVERIFY(!star.lit());  // toggled 2 s after it was shown
        // Off screen, no timer runs.
        const int before = t.timers.pendingCount();
        host.hide();
        QVERIFY(t.timers.pendingCount() < before);
    }

    // The screen tapped like a player, on fakes.
    void screenTaps() {
        TestApp t(QSize(1280, 720));
        auto& c = startZoz(t, 5000);
        auto* screen = new ZozErozid(t.ctx());
        t.nav().push(screen, QStringLiteral("/zozErozid"));
        QCoreApplication::processEvents();
        QVERIFY(t.live.last());  // entering connects
        t.live.last()->push(QStringLiteral("connect"));
        QVERIFY(t.api.pending().url.contains("fun_last_result"));  // and asks for the result
        QCOMPARE(screen->bottomText(), QStringLiteral("Please Bet to Start Game . Minimum Bet=5"));
        QCOMPARE(screen->scoreText(), QStringLiteral("5000.00"));

        // The arguments are seconds, then status, the reverse of zoz::timerText. Six seconds in
        // status 1 is the last tick at which the number taps below still count.
        pushTick(t, 6, 1);
        QCoreApplication::processEvents();
        QCOMPARE(screen->timerText(), QStringLiteral("00 : 06"));
        // The right tray's chip 50 is not there (50 is on the left one): choose it on the left.
        const auto* left = screen->leftTray();
        tap(screen->leftTray(), left->chipRect(3).center().toPoint());
        QCOMPARE(c.selectedCoin(), 50);
        tap(screen->cell(2));
        // The tray's third chip is 10. The second tap on the number adds to the first, so 50 + 10
        // gives 60 and the score falls from 5000 to 4940.
        tap(screen->leftTray(), left->chipRect(2).center().toPoint());
        tap(screen->cell(2));
        QCOMPARE(c.amountOn(2), 60);
        QCoreApplication::processEvents();
        QVERIFY(screen->cell(2)->amount() == std::optional<qint64>(60));
        // 60 lies in the band from 50 to 99, so the circle has that band's colour.
        QCOMPARE(screen->cell(2)->circleColour()->name(), QStringLiteral("#f44336"));
        QVERIFY(screen->cell(3)->amount() == std::optional<qint64>());
        QCOMPARE(screen->totalText(), QStringLiteral("60"));
        QCOMPARE(screen->scoreText(), QStringLiteral("4940.00"));
        QVERIFY(screen->cancelButton()->blinking() && screen->betOkButton()->blinking());

        // The right tray takes taps only where its tilt shows it.
        const auto* right = screen->rightTray();
        // The same spot, the middle of the second chip 2 pixels above the bottom edge, misses on
        // the tilted right tray but gives the coin 5 on the left one.
        QVERIFY(right->chipAt(QPointF(right->chipRect(1).center().x(), right->height() - 2)) ==
                std::nullopt);
        QVERIFY(left->chipAt(QPointF(left->chipRect(1).center().x(), left->height() - 2)) ==
                std::optional<int>(5));

        // "Bet Ok" sends at once and locks the table: numbers and cancel ignore taps.
        tap(screen->betOkButton());
        QVERIFY(c.betsLocked());
        QCOMPARE(t.api.calls.back().url.section("/api/", 1), QStringLiteral("zoz_erozid_bet"));
        tap(screen->cell(5));
        tap(screen->cancelButton());
        // The number tapped after the lock stays empty, and the ignored cancel leaves the 60 in
        // place.
        QCOMPARE(c.amountOn(5), 0);
        QCOMPARE(c.amountOn(2), 60);
        QCoreApplication::processEvents();
        QVERIFY(!screen->cancelButton()->blinking());

        // At 5 seconds, or in the result phase, a tap does nothing.
        pushTick(t, 5, 1);
        tap(screen->cell(5));
        pushTick(t, 9, 2);
        tap(screen->cell(5));
        QCOMPARE(c.amountOn(5), 0);
        QCoreApplication::processEvents();
        QCOMPARE(screen->timerText(), QStringLiteral("Waiting"));

        // The back action asks first and does not leave.
        t.nav().requestBack();
        QCOMPARE(t.nav().topPage(), screen);
        QCOMPARE(t.nav().dialogs().size(), qsizetype(1));
        auto* popup = qobject_cast<games::ExitPopUp*>(t.nav().dialogs().front());
        QVERIFY(popup);
        QCOMPARE(popup->look().message, QStringLiteral("Are you sure you want to\ngo to Lobby?"));
        QCOMPARE(popup->look().background, QStringLiteral("assets/zoz_erozid/close_bg.png"));
        // Saying yes closes the dialog, leaves the lobby as the only route and disconnects the
        // controller.
        popup->tapYes();
        QCoreApplication::processEvents();
        QVERIFY(t.nav().dialogs().isEmpty());
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
        QVERIFY(!c.isConnected());
    }

    // A win on show: the number's cell is highlighted and "Take" blinks until it is taken.
    void screenShowsAWin() {
        TestApp t(QSize(1280, 720));
        auto& c = startZoz(t, 5000);
        auto* screen = new ZozErozid(t.ctx());
        t.nav().push(screen, QStringLiteral("/zozErozid"));
        t.live.last()->push(QStringLiteral("connect"));
        // The index is a sector and the number its last digit: sector 13 carries 3. The second
        // result, 8, is an earlier one and must not light its cell.
        t.api.replyTo("fun_last_result", Json::parse(R"({"status":200,"last_win_amount":50,
            "win_number":3,"data":[{"number":3,"index":13},{"number":8,"index":8}]})"));
        // The reply alone shows nothing. The win appears only after the delay, which the 5000 ms
        // below cover.
        QVERIFY(!screen->takeButton()->blinking());
        t.timers.advance(5000);
        QCoreApplication::processEvents();
        QVERIFY(screen->cell(3)->highlighted());
        QVERIFY(!screen->cell(8)->highlighted());
        QVERIFY(screen->takeButton()->blinking());
        QCOMPARE(screen->winnerText(), QStringLiteral("50"));
        QCOMPARE(c.message(), QStringLiteral("Please Collect Your Amount"));
        tap(screen->takeButton());
        // The successful answer clears the win, which stops the blinking and the highlight
        // together, and its message goes to the bottom line.
        t.api.replyTo("takeamount",
                      Json::parse(R"({"status":200,"message":"Amount added successfully"})"));
        QCoreApplication::processEvents();
        QVERIFY(!screen->takeButton()->blinking());
        QVERIFY(!screen->cell(3)->highlighted());
        QCOMPARE(screen->bottomText(), QStringLiteral("Amount added successfully"));
    }

    // The history's badges are boxes (a border and a fill round each text), and its close
    // picture stands inside the frame, clear of the rounded corner's border.
    void historyLooksAsDrawn() {
        TestApp t(QSize(1280, 720));
        startZoz(t);
        auto* screen = new ZozErozid(t.ctx());
        t.nav().push(screen, QStringLiteral("/zozErozid"));
        tap(screen->historyButton());
        auto* h = qobject_cast<ZozErozidGameHistory*>(t.nav().dialogs().front());
        QVERIFY(h);
        QCoreApplication::processEvents();
        const QImage shot = h->grab().toImage();
        const double dpr = shot.devicePixelRatio();
        int boxes = 0;
        for (TextWidget* text : h->findChildren<TextWidget*>()) {
            if (text->text() != QStringLiteral("ZOZ EROZID")) continue;
            const QRect box(text->parentWidget()->mapTo(h, QPoint()), text->parentWidget()->size());
            // Its left edge is drawn light (the border), its inside darker than the text.
            const QColor edge =
                shot.pixelColor((QPointF(box.left(), box.center().y()) * dpr).toPoint());
            QVERIFY2(edge.lightness() > 120, qPrintable(edge.name()));
            ++boxes;
        }
        QCOMPARE(boxes, 1);
        const QRect close(h->closeButton()->mapTo(h, QPoint()), h->closeButton()->size());
        const int corner = 16;  // the frame's rounding
        QVERIFY(close.top() >= corner);
        QVERIFY(h->width() - 1 - close.right() >= corner);
    }

    void historyDialog() {
        TestApp t(QSize(1280, 720));
        startZoz(t);
        auto* screen = new ZozErozid(t.ctx());
        t.nav().push(screen, QStringLiteral("/zozErozid"));
        tap(screen->historyButton());
        QCOMPARE(t.nav().dialogs().size(), qsizetype(1));
        auto* h = qobject_cast<ZozErozidGameHistory*>(t.nav().dialogs().front());
        QVERIFY(h);
        QCoreApplication::processEvents();
        QCOMPARE(h->contentState(), QStringLiteral("loading"));
        // The fetch waits for the first frame, on the program's clock.
        const auto asked = [&t] {
            return std::any_of(t.api.calls.begin(), t.api.calls.end(),
                               [](const auto& c) { return c.url.contains("fun_bet_history"); });
        };
        QVERIFY(!asked());
        t.timers.advance(0);
        QVERIFY(asked());
        t.api.replyTo("fun_bet_history", Json::parse(R"({"status":200,"data":"none"})"));
        QVERIFY(h->contentState().startsWith("error: "));
        QVERIFY(h->retryButton() && h->retryButton()->isVisibleTo(h));
        emit h->retryRequested();
        t.api.replyTo("fun_bet_history", Json::parse(R"({"status":200,"data":[]})"));
        QCOMPARE(h->contentState(), QStringLiteral("empty"));
        h->viewModel().funBetHistoryApi();
        t.api.replyTo("fun_bet_history", Json::parse(R"({"status":200,"data":[
            {"games_no":4,"win_number":3,"amount":10,"win_amount":"90.00"},{"amount":5}]})"));
        QCOMPARE(h->contentState(), QStringLiteral("rows: 2"));
        QCOMPARE(h->rowCells(0), (QStringList{"1", "4", "3", "10", "90.00"}));
        QCOMPARE(h->rowCells(1), (QStringList{"2", "-", "-", "5", "0"}));
        t.prefs.values.remove(QStringLiteral("token"));
        h->viewModel().funBetHistoryApi();
        QCOMPARE(h->contentState(), QStringLiteral("error: User not found. Please login again."));
    }
};

// Supplies main with the application object that widgets need. The include after it is required
// because a Q_OBJECT class defined in a .cpp file needs its generated code compiled in the same
// file.
QTEST_MAIN(TestZozErozidScreen)
#include "test_zozerozid_screen.moc"
