// The roulette board and wheel: every spot's code against the numbers it touches on the drawn
// grid, taps through the board, coins and the marker in a rendered frame, the wheel's end
// angles and the pop-up's curves.
#include "roulette_test_support.h"
#include "support/paint_recorder.h"

#include "app/games/roulette/roulette_board_layouter.h"
#include "app/games/roulette/roulette_wheel_board.h"
#include "app/games/roulette/roulette_wheel_popup.h"
#include "app/games/roulette/roulette_wheel_spins.h"
#include "ui/anim/spin_curves.h"
#include "ui/image_widget.h"
#include "ui/paint/wheel_painter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <cmath>

using namespace kavra;
using namespace kavra::test;
using Kind = games::BoardLayouter::Kind;

namespace {

const QSizeF kScreen(1920, 1080);

// The numbers a spot stands for, from the code table: each row gives a code range and, for
// column c, the code and the numbers.
QMap<int, QList<int>> codeTable() {
    QMap<int, QList<int>> t;
    for (int c = 1; c <= 11; ++c) {
        t[182 - c] = {3 * c, 3 * c + 3};
        t[147 - c] = {3 * c - 1, 3 * c + 2};
        t[112 - c] = {3 * c - 2, 3 * c + 1};
        t[171 - 2 * c] = {3 * c - 1, 3 * c, 3 * c + 2, 3 * c + 3};
        t[136 - 2 * c] = {3 * c - 2, 3 * c - 1, 3 * c + 1, 3 * c + 2};
        t[206 - 2 * c] = {3 * c - 2, 3 * c - 1, 3 * c, 3 * c + 1, 3 * c + 2, 3 * c + 3};
    }
    for (int c = 1; c <= 12; ++c) {
        t[172 - 2 * c] = {3 * c - 1, 3 * c};
        t[137 - 2 * c] = {3 * c - 2, 3 * c - 1};
        t[207 - 2 * c] = {3 * c - 2, 3 * c - 1, 3 * c};
    }
    for (auto& v : t) std::sort(v.begin(), v.end());
    return t;
}

// A plain green stage over the whole window and the wheel pop-up over it, on a clock the test
// moves; animations run while it lives.
struct PopUpOverStage {
    PopUpOverStage(TestApp& t, const qint64& now) {
        anim::setScale(1);
        stage = new QWidget(t.window.get());
        stage->setAutoFillBackground(true);
        stage->setPalette(QPalette(QColor(0x10, 0x60, 0x30)));
        stage->setGeometry(t.window->rect());
        stage->show();
        popup = new RouletteWheelPopUp(
            t.ctx().states.get<RouletteWheelController>(), t.timers, stage, [&now] { return now; },
            t.window.get());
        popup->setScreen(QSizeF(t.window->size()));
        popup->setGeometry(t.window->rect());
    }
    ~PopUpOverStage() {
        anim::setScale(0);
        delete popup;
    }
    QWidget* stage = nullptr;
    RouletteWheelPopUp* popup = nullptr;
};

double mod2pi(double a) {
    double m = std::fmod(a, anim::kTwoPi);
    if (m < 0) m += anim::kTwoPi;
    // Angles a hair below a full turn are the same place as 0.
    return anim::kTwoPi - m < 1e-9 ? 0 : m;
}

}  // namespace

class TestRouletteTable : public QObject {
    Q_OBJECT
private slots:
    // Every spot against the numbers whose cells it touches on the grid as laid out: a spot on
    // the outer edge stands for the whole columns it touches.
    void everySpotTouchesItsNumbers() {
        RouletteBoardLayouter l;
        l.setSize(kScreen);
        const QMap<int, QList<int>> table = codeTable();
        QCOMPARE(table.size(), 102);
        int inside = 0;
        for (const auto& s : l.spots()) {
            if (s.kind != Kind::Inside) continue;
            ++inside;
            QVERIFY2(table.contains(s.code), qPrintable(QString::number(s.code)));
            QList<int> touched;
            for (int n = 1; n <= 36; ++n) {
                const QRectF cell = l.cell(n).adjusted(-1, -1, 1, 1);
                if (cell.contains(s.centre())) touched << n;
            }
            const bool edge = s.code >= 183;
            if (edge) {
                QList<int> columns;
                for (int n : touched)
                    columns << 3 * ((n + 2) / 3) - 2 << 3 * ((n + 2) / 3) - 1 << 3 * ((n + 2) / 3);
                touched = columns;
            }
            std::sort(touched.begin(), touched.end());
            touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
            QCOMPARE(touched, table.value(s.code));
            // Each spot's centre hits that spot and no other.
            QCOMPARE(l.hitAt(s.centre())->code, s.code);
        }
        QCOMPARE(inside, 102);
        // The cells answer for their own centres: 0, 00, numbers and the outside cells.
        for (int code : {0, 55, 1, 17, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48}) {
            const QPointF centre = l.cell(code).center();
            const auto* hit = l.hitAt(centre);
            QVERIFY(hit);
            QCOMPARE(hit->code, code);
        }
        QVERIFY(RouletteBoardLayouter::isQuadPosition(169));
        QVERIFY(!RouletteBoardLayouter::isQuadPosition(170));
    }

    // Taps on the board widget place the selected chip on the position under them: a number, a
    // split and the black diamond; a tap on a coin adds to its position.
    void tapsPlaceBets() {
        TestApp t(QSize(1920, 1080));
        startRoulette(t);
        auto& c = t.ctx().states.get<RouletteWheelController>();
        RouletteWheelBoard board(c, t.ctx(), kScreen);
        board.relayout();
        c.setBetValue(10);
        const auto& l = board.rouletteLayouter();
        const QPoint split = board.toWidget(l.spot(141, Kind::Inside)->centre()).toPoint();
        QTest::mouseClick(&board, Qt::LeftButton, {}, split);
        QTest::mouseClick(&board, Qt::LeftButton, {},
                          board.toWidget(l.cell(17).center()).toPoint());
        QTest::mouseClick(&board, Qt::LeftButton, {},
                          board.toWidget(l.cell(46).center()).toPoint());
        // The coin on 141 is larger than its spot: a tap on its rim is a tap on 141.
        QTest::mouseClick(&board, Qt::LeftButton, {}, split + QPoint(21, 0));
        QCOMPARE(c.bets(), (games::BetList{{141, 20}, {17, 10}, {46, 10}}));
    }

    // A frame of the board with coins on every kind of position and the marker: pixels at the
    // coin centres are the coins', not the board's.
    void coinsAndMarkerAreDrawn() {
        TestApp t(QSize(1920, 1080));
        startRoulette(t, 100000);
        auto& c = t.ctx().states.get<RouletteWheelController>();
        RouletteWheelBoard board(c, t.ctx(), kScreen);
        board.relayout();
        QImage empty(board.size(), QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::black);
        {
            QPainter p(&empty);
            board.render(p);
        }
        for (auto [code, chip] : {std::pair{17, 10},
                                  {141, 5},
                                  {169, 50},
                                  {205, 100},
                                  {44, 500},
                                  {45, 1000},
                                  {55, 10},
                                  {0, 5000}}) {
            c.setBetValue(chip);
            c.activeSingleBet(code, chip, t.ctx());
        }
        QCOMPARE(c.bets().size(), size_t(8));
        QImage frame(board.size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::black);
        {
            QPainter p(&frame);
            board.render(p);
        }
        QCOMPARE(board.coinPainter().paintedCount(), 8);
        for (const auto& b : c.bets()) {
            const auto* s = board.rouletteLayouter().spot(
                b.gameId, b.gameId >= 101                                     ? Kind::Inside
                          : b.gameId == 0 || b.gameId == 55 || b.gameId <= 36 ? Kind::Number
                                                                              : Kind::Outside);
            QVERIFY(s);
            const QPoint at =
                board.toWidget(s->centre()).toPoint() + QPoint(int(s->coinDiameter / 3), 0);
            QVERIFY2(frame.pixel(at) != empty.pixel(at), qPrintable(QString::number(b.gameId)));
        }
        QCOMPARE(RouletteWheelBoard::coinPicture(11), QStringLiteral("assets/timer_36/5.png"));
        QCOMPARE(RouletteWheelBoard::coinPicture(50), QStringLiteral("assets/timer_36/2.png"));
        QCOMPARE(RouletteWheelBoard::coinPicture(100), QStringLiteral("assets/timer_36/50.png"));
        QCOMPARE(RouletteWheelBoard::coinPicture(5000), QStringLiteral("assets/timer_36/1000.png"));
        QCOMPARE(RouletteBoardLayouter::digitSizeW(17, 5000), 0.01);
        QCOMPARE(RouletteBoardLayouter::digitSizeW(141, 500), 0.008);

        // The marker lies on 17 while the result shows; 00 marks nothing.
        c.setResultIndex(9);  // "17"
        c.setShowResult(true);
        QImage marked(board.size(), QImage::Format_ARGB32_Premultiplied);
        marked.fill(Qt::black);
        {
            QPainter p(&marked);
            board.render(p);
        }
        QVERIFY(marked != frame);
        // The pin stands on the cell, seen at a slant but not edge-on: a good part of its
        // picture shows.
        const QRectF pin = board.markerRect(board.rouletteLayouter().cell(17));
        int changed = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                changed += marked.pixel(x, y) != frame.pixel(x, y);
        QVERIFY2(changed >= 0.15 * pin.width() * pin.height(),
                 qPrintable(QString::number(changed)));
        QVERIFY(board.markedCell() == std::optional<int>(17));
        // The next round's first tick clears the result a moment after it showed: the marker
        // stays for its hold into that round, then goes.
        c.setShowResult(false);
        t.timers.advance(RouletteWheelBoard::kMarkerHoldMs - 1);
        QVERIFY(board.markedCell() == std::optional<int>(17));
        t.timers.advance(1);
        QCOMPARE(board.markedCell(), std::nullopt);
        c.setShowResult(true);
        QVERIFY(board.markedCell() == std::optional<int>(17));
        c.setResultIndex(19);  // "00"
        QImage zero(board.size(), QImage::Format_ARGB32_Premultiplied);
        zero.fill(Qt::black);
        {
            QPainter p(&zero);
            board.render(p);
        }
        QCOMPARE(zero, frame);
        c.setResultIndex(50);  // off the wheel: nothing marked, nothing breaks
        QVERIFY(!c.resultNumber());
    }

    // The run-out leaves the wheel at -c and the ball at +c (modulo a turn) from anywhere the
    // endless spin left them: the ball rests over the pocket.
    void endAngles_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<qint64>("stopAfterMs");
        QTest::newRow("0 at once") << 0 << qint64(0);
        QTest::newRow("0 mid-loop") << 0 << qint64(1234);
        QTest::newRow("19 (00)") << 19 << qint64(777);
        QTest::newRow("37 (2)") << 37 << qint64(4321);
    }
    void endAngles() {
        QFETCH(int, position);
        QFETCH(qint64, stopAfterMs);
        const auto wheel = RouletteWheelSpins::wheelMotion();
        const auto ball = RouletteWheelSpins::ballMotion();
        const double c = RouletteWheelSpins::halfAngle(position);
        const double w0 = wheel.looping(0, stopAfterMs), b0 = ball.looping(0, stopAfterMs);
        const double wEnd = wheel.runningOut(w0, -c, 4000);
        const double bEnd = ball.runningOut(b0, c, 4000);
        QVERIFY(std::abs(mod2pi(wEnd) - mod2pi(-c)) < 1e-6);
        QVERIFY(std::abs(mod2pi(bEnd) - mod2pi(c)) < 1e-6);
        // Four to five turns anticlockwise, five to six clockwise.
        QVERIFY(w0 - wEnd > 8 * anim::kPi - 1e-9 && w0 - wEnd <= 10 * anim::kPi + 1e-9);
        QVERIFY(bEnd - b0 >= 10 * anim::kPi - 1e-9 && bEnd - b0 < 12 * anim::kPi);
        // The ball lies p pockets clockwise of the wheel's pocket 0.
        QVERIFY(std::abs(mod2pi(bEnd - wEnd) - mod2pi(position * anim::kTwoPi / 38)) < 1e-6);
        if (position == 19) QVERIFY(std::abs(mod2pi(wEnd) - mod2pi(-anim::kPi / 2)) < 1e-6);
    }

    // The view: a second stop and a stop off the wheel change nothing.
    void wheelViewStops() {
        TestApp t(QSize(800, 600));
        startRoulette(t);
        auto& c = t.ctx().states.get<RouletteWheelController>();
        qint64 now = 0;
        anim::setScale(1);
        auto* view = new RouletteWheelSpins(
            c, t.timers, 300, [&] { return now; }, t.window.get());
        view->show();
        QVERIFY(!view->stopped());
        now = 250;
        c.notifyStops(38);  // off the wheel: ignored with a log line
        QVERIFY(!view->stopped());
        c.notifyStops(19);
        QVERIFY(view->stopped());
        now = 250 + 4000;
        const double w = view->wheelAngle(), b = view->ballAngle();
        c.notifyStops(3);
        QCOMPARE(view->wheelAngle(), w);
        QCOMPARE(view->ballAngle(), b);
        QVERIFY(std::abs(mod2pi(b - w) - anim::kPi) < 1e-6);  // 00 is half a turn round
        QVERIFY(!view->moving());
        anim::setScale(0);
        delete view;
        c.notifyStarts();  // the view is gone: nothing happens
    }

    // While the face turns fast it is turned one sample per 2x2 block, which the eye cannot tell
    // from one per pixel at that speed; the slow end of the run-out and the wheel at rest get
    // every pixel.
    void wheelTurnsCoarselyOnlyWhileFast_data() {
        QTest::addColumn<qint64>("stopAtMs");  // -1: no stop yet
        QTest::addColumn<qint64>("atMs");
        QTest::addColumn<bool>("coarse");
        QTest::newRow("looping") << qint64(-1) << qint64(1230) << true;
        QTest::newRow("early in the run-out") << qint64(300) << qint64(800) << true;
        QTest::newRow("the run-out's slow end") << qint64(300) << qint64(4200) << false;
        QTest::newRow("at rest") << qint64(300) << qint64(5000) << false;
    }
    void wheelTurnsCoarselyOnlyWhileFast() {
        QFETCH(qint64, stopAtMs);
        QFETCH(qint64, atMs);
        QFETCH(bool, coarse);
        TestApp t(QSize(800, 600));
        startRoulette(t);
        auto& c = t.ctx().states.get<RouletteWheelController>();
        qint64 now = 0;
        anim::setScale(1);
        auto* view = new RouletteWheelSpins(
            c, t.timers, 300, [&] { return now; }, t.window.get());
        view->show();
        if (stopAtMs >= 0) {
            now = stopAtMs;
            c.notifyStops(7);
            QVERIFY(view->stopped());
        }
        now = atMs;
        const QRegion all(0, 0, 300, 300);
        QImage shown(300, 300, QImage::Format_RGB32);
        shown.fill(Qt::black);
        {
            QPainter p(&shown);
            QVERIFY(view->turnFaceOnDevice(p, QPointF(150, 150), 1, 1, all));
        }
        // The same turn drawn by the face's painter, sampled either way.
        paint::WheelPainter face(loadAssetPixmap(QStringLiteral("assets/wheel_black.png")));
        const auto turned = [&](paint::WheelPainter::Sampling sampling) {
            QImage img(300, 300, QImage::Format_RGB32);
            img.fill(Qt::black);
            paint::WheelPainter::Turn turn;
            turn.centre = QPointF(150, 150);
            turn.diameterPx = 300;
            turn.angle = view->wheelAngle();
            turn.sampling = sampling;
            face.turnInto(img, turn, all);
            return img;
        };
        const QImage full = turned(paint::WheelPainter::Sampling::Full);
        const QImage blocks = turned(paint::WheelPainter::Sampling::Coarse);
        anim::setScale(0);
        delete view;
        QVERIFY(full != blocks);
        QCOMPARE(shown, coarse ? blocks : full);
    }

    // The pop-up's curves: ease-out-back overshoots above 1, the fades settle at their ends.
    void popUpCurves_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("fadeIn");
        QTest::addColumn<double>("fadeOut");
        QTest::newRow("0") << qint64(0) << 0.0 << 0.0 << 0.0;
        QTest::newRow("225") << qint64(225) << 0.9217 << 0.7700 << 0.1453;
        QTest::newRow("450 overshoots") << qint64(450) << 1.0858 << 0.9760 << 1.0;
        QTest::newRow("750") << qint64(750) << 1.0 << 1.0 << 1.0;
    }
    void popUpCurves() {
        QFETCH(qint64, ms);
        QFETCH(double, progress);
        QFETCH(double, fadeIn);
        QFETCH(double, fadeOut);
        QVERIFY2(std::abs(RouletteWheelPopUp::progressAt(ms) - progress) < 2e-3,
                 qPrintable(QString::number(RouletteWheelPopUp::progressAt(ms))));
        QVERIFY2(std::abs(RouletteWheelPopUp::fadeInAt(ms) - fadeIn) < 2e-3,
                 qPrintable(QString::number(RouletteWheelPopUp::fadeInAt(ms))));
        QVERIFY2(std::abs(RouletteWheelPopUp::fadeOutAt(ms) - fadeOut) < 2e-3,
                 qPrintable(QString::number(RouletteWheelPopUp::fadeOutAt(ms))));
    }

    // Removed, the settled pop-up fades out over 450 ms from fully shown, along the ease-in
    // curve, and only then goes.
    void popUpFadesOut_data() {
        QTest::addColumn<qint64>("after");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("shown");
        QTest::newRow("at once") << qint64(0) << 1.0 << true;
        QTest::newRow("half way") << qint64(225) << 1 - RouletteWheelPopUp::fadeOutAt(225) << true;
        QTest::newRow("near the end")
            << qint64(440) << 1 - RouletteWheelPopUp::fadeOutAt(440) << true;
        QTest::newRow("gone") << qint64(RouletteWheelPopUp::kFadeOutMs) << 0.0 << false;
    }
    void popUpFadesOut() {
        QFETCH(qint64, after);
        QFETCH(double, opacity);
        QFETCH(bool, shown);
        TestApp t(QSize(960, 540));
        startRoulette(t);
        qint64 now = 0;
        PopUpOverStage scene(t, now);
        scene.popup->setWanted(true);
        now = 3000;  // settled
        t.timers.advance(3000);
        QCoreApplication::processEvents();
        QCOMPARE(scene.popup->opacity(), 1.0);
        scene.popup->setWanted(false);
        now += after;
        t.timers.advance(after + anim::kFrameMs);
        QCoreApplication::processEvents();
        QVERIFY2(std::abs(scene.popup->opacity() - opacity) < 1e-6,
                 qPrintable(QString::number(scene.popup->opacity())));
        QCOMPARE(scene.popup->isVisible(), shown);
        QVERIFY(opacity < 1 || after == 0);
    }

    // The blurred table behind the settled pop-up follows the table: a second later, what
    // changed on the stage (the timer's seconds) shows through, not the copy taken on opening.
    void popUpBackdropFollowsTheStage() {
        TestApp t(QSize(960, 540));
        startRoulette(t);
        qint64 now = 0;
        PopUpOverStage scene(t, now);
        auto* seconds = new QWidget(scene.stage);
        seconds->setAutoFillBackground(true);
        seconds->setPalette(QPalette(Qt::white));
        seconds->setGeometry(20, 20, 200, 120);
        seconds->show();
        scene.popup->setWanted(true);
        now = 3000;  // settled
        t.timers.advance(3000);
        QCoreApplication::processEvents();
        const auto still = [&] {
            QImage img(scene.popup->size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::black);
            QPainter p(&img);
            scene.popup->render(p, RouletteWheelPopUp::kStill);
            return img.pixelColor(120, 80);
        };
        scene.popup->stageChanged();  // a tick: the copy is taken again
        const QColor before = still();
        seconds->setPalette(QPalette(Qt::red));
        scene.popup->stageChanged();  // too soon after the last copy: nothing is taken
        QCOMPARE(still(), before);
        now += 1000;
        scene.popup->stageChanged();
        const QColor after = still();
        QVERIFY2(after.red() > after.green() + 20 && before.red() <= before.green() + 5,
                 qPrintable(QStringLiteral("%1 then %2").arg(before.name(), after.name())));
    }

    // Taken again, the blurred copy is made anew only where the stage changed, and is then
    // pixel for pixel what a copy of the whole stage blurs to, also at a size that is no whole
    // number of the blur's blocks and for a change on the stage's edge; a stage that did not
    // change is neither blurred nor painted again.
    void popUpBackdropBlursOnlyWhatChanged_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("changes");
        QTest::newRow("whole blocks, inside") << QSize(960, 540) << QRect(100, 30, 180, 40);
        QTest::newRow("odd size, inside") << QSize(963, 541) << QRect(101, 31, 177, 39);
        QTest::newRow("odd size, corner") << QSize(963, 541) << QRect(900, 500, 63, 41);
    }
    void popUpBackdropBlursOnlyWhatChanged() {
        QFETCH(QSize, screen);
        QFETCH(QRect, changes);
        TestApp t(screen);
        startRoulette(t);
        qint64 now = 0;
        PopUpOverStage scene(t, now);
        // A stage of fine detail everywhere, so that a part blurred with too little of what
        // lies round it shows.
        QImage grain(7, 5, QImage::Format_RGB32);
        for (int y = 0; y < grain.height(); ++y)
            for (int x = 0; x < grain.width(); ++x)
                grain.setPixel(x, y, qRgb(x * 37, y * 51, (x * y * 29) & 0xFF));
        QPalette pal;
        pal.setBrush(QPalette::Window, QBrush(grain));
        scene.stage->setPalette(pal);
        auto* box = new QWidget(scene.stage);
        box->setAutoFillBackground(true);
        box->setPalette(QPalette(Qt::white));
        box->setGeometry(changes);
        box->show();
        scene.popup->setWanted(true);
        now = 3000;  // settled
        t.timers.advance(3000);
        QCoreApplication::processEvents();

        now += 1000;
        scene.popup->stageChanged();
        QVERIFY(scene.popup->lastRecaptured().isEmpty());

        box->setPalette(QPalette(Qt::red));
        now += 1000;
        scene.popup->stageChanged();
        const QRect redone = scene.popup->lastRecaptured().boundingRect();
        QVERIFY(redone.contains(changes));
        QVERIFY2(redone.width() * redone.height() < screen.width() * screen.height() / 4,
                 qPrintable(QStringLiteral("%1x%2").arg(redone.width()).arg(redone.height())));

        // A pop-up opened now blurs the whole stage as it is.
        RouletteWheelPopUp whole(
            t.ctx().states.get<RouletteWheelController>(), t.timers, scene.stage,
            [&now] { return now; }, t.window.get());
        whole.setScreen(QSizeF(screen));
        whole.setGeometry(t.window->rect());
        whole.setWanted(true);
        QCOMPARE(scene.popup->blurredStage(), whole.blurredStage());
    }

    // While the pop-up opens, the face is drawn turned, tilted and scaled with the content
    // (lifted by 35 (1 - t), scaled by 0.8 + 0.2 t about the pop-up's centre) and at the
    // content's opacity.
    void openingFaceStandsWithTheContent() {
        TestApp t(QSize(960, 540));
        startRoulette(t);
        qint64 now = 0;
        PopUpOverStage scene(t, now);
        RouletteWheelPopUp* popup = scene.popup;
        popup->setWanted(true);
        now = 200;  // opening
        const double p = popup->progress(), o = popup->opacity();
        QVERIFY(p > 0.3 && p < 0.95 && o < 1);
        QImage img(popup->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        {
            QPainter q(&img);
            popup->render(q, RouletteWheelPopUp::kFace);
        }
        QRect inked;
        int brightest = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (c == qRgb(0, 0, 0)) continue;
                inked |= QRect(x, y, 1, 1);
                brightest = std::max({brightest, qRed(c), qGreen(c), qBlue(c)});
            }
        const double k = 0.8 + 0.2 * p, side = popup->wheel()->width();
        const QPointF centre = QPointF(popup->rect().center()) + QPointF(0, -35 * (1 - p)) +
                               k * QPointF(0, -0.052 * 540);
        const QRectF face(centre.x() - side / 2 * 1.11 * k, centre.y() - side / 2 * 0.82 * k,
                          side * 1.11 * k, side * 0.82 * k);
        QVERIFY2(std::abs(inked.left() - face.left()) <= 2 &&
                     std::abs(inked.right() + 1 - face.right()) <= 2 &&
                     std::abs(inked.top() - face.top()) <= 2 &&
                     std::abs(inked.bottom() + 1 - face.bottom()) <= 2,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 for %5,%6 %7x%8")
                                .arg(inked.x())
                                .arg(inked.y())
                                .arg(inked.width())
                                .arg(inked.height())
                                .arg(face.x())
                                .arg(face.y())
                                .arg(face.width())
                                .arg(face.height())));
        // Seen through the content's opacity: no pixel of the face comes out at full strength.
        QVERIFY(brightest <= int(std::ceil(255 * o * p)) + 1);
    }

    // Once settled, a frame repaints only the wheel and the pointer, and what it paints there
    // (the still layers from their cache, the face turned straight into the image) shows what
    // the whole pop-up rendered through a clipping painter shows: the same wheel at the same
    // angle over the same panel.
    void settledPopUpRepaintsOnlyTheWheel() {
        TestApp t(QSize(960, 540));
        startRoulette(t);
        qint64 now = 0;
        PopUpOverStage scene(t, now);
        RouletteWheelPopUp* popup = scene.popup;
        test::PaintRecorder paints;
        popup->installEventFilter(&paints);
        popup->setWanted(true);
        now = 3000;  // settled, the wheel turning
        t.timers.advance(3000);
        QCoreApplication::processEvents();
        paints.rects.clear();
        now += anim::kFrameMs;
        t.timers.advance(anim::kFrameMs);
        QCoreApplication::processEvents();
        QVERIFY(!paints.rects.isEmpty());
        const QRect moving = popup->movingRect();
        for (const QRect& r : paints.rects) QVERIFY(moving.contains(r));
        QVERIFY(moving.width() * moving.height() < popup->width() * popup->height() / 3);

        const QPoint offset(30, 20);
        const QSize size = popup->size() + QSize(60, 40);
        QImage straight(size, QImage::Format_ARGB32_Premultiplied);
        straight.fill(Qt::black);
        popup->render(&straight, offset, QRegion(moving), QWidget::DrawChildren);
        QImage through(size, QImage::Format_ARGB32_Premultiplied);
        through.fill(Qt::black);
        {
            QPainter p(&through);
            p.setClipRect(through.rect());
            popup->render(&p, offset, QRegion(moving), QWidget::DrawChildren);
        }
        // Both turn the face the same way, sample for sample, the one straight onto the
        // device, the other into a picture of its own first: the same pixels. The region's
        // top-left lands at the offset.
        double diff = 0;
        int painted = 0;
        for (int y = 0; y < moving.height(); ++y)
            for (int x = 0; x < moving.width(); ++x) {
                const QRgb a = straight.pixel(x + offset.x(), y + offset.y());
                const QRgb b = through.pixel(x + offset.x(), y + offset.y());
                diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                        std::abs(qBlue(a) - qBlue(b));
                painted += a != qRgb(0, 0, 0);
            }
        const int pixels = moving.width() * moving.height();
        QCOMPARE(diff, 0.0);
        // All of it painted (but for a few pixels of the dark pictures that are black).
        QVERIFY(painted > pixels * 99 / 100);
        // Outside the moving part nothing was drawn.
        QCOMPARE(straight.pixel(offset.x() - 1, offset.y() + moving.height() / 2), qRgb(0, 0, 0));
        QCOMPARE(straight.pixel(offset.x() + moving.width(), offset.y() + moving.height() / 2),
                 qRgb(0, 0, 0));
    }

    // While the pop-up opens, it draws the stage as captured under itself: the live stage is
    // not painted again for its frames, and what shows is that stage, a little darkened.
    void openingPopUpPaintsOverACopyOfTheStage() {
        TestApp t(QSize(960, 540));
        startRoulette(t);
        qint64 now = 0;
        PopUpOverStage scene(t, now);
        test::PaintRecorder stagePaints, popUpPaints;
        scene.stage->installEventFilter(&stagePaints);
        scene.popup->installEventFilter(&popUpPaints);
        scene.popup->setWanted(true);
        QCoreApplication::processEvents();
        stagePaints.rects.clear();
        popUpPaints.rects.clear();
        for (int frame = 0; frame < 10; ++frame) {
            now += anim::kFrameMs;
            t.timers.advance(anim::kFrameMs);
            QCoreApplication::processEvents();
        }
        QVERIFY(now < RouletteWheelPopUp::kProgressMs);
        QVERIFY(!popUpPaints.rects.isEmpty());
        QVERIFY(stagePaints.rects.isEmpty());
        const QColor corner = t.window->grab().toImage().pixelColor(5, 5);
        QVERIFY2(corner.green() < 0x60 && corner.green() > 0x30 && corner.red() < 0x20,
                 qPrintable(corner.name()));
        // Resized while it opens, the copy no longer covers it: the live stage shows again.
        scene.stage->setGeometry(0, 0, 900, 500);
        scene.popup->setGeometry(0, 0, 900, 500);
        stagePaints.rects.clear();
        now += anim::kFrameMs;
        t.timers.advance(anim::kFrameMs);
        QCoreApplication::processEvents();
        QVERIFY(now < RouletteWheelPopUp::kProgressMs);
        QVERIFY(!stagePaints.rects.isEmpty());
    }

    // On a screen of twice the pixels the settled panel is drawn from its picture at the
    // screen's pixels: nearer that picture than the picture at the window's logical size
    // scaled up, which is what a panel cached at the logical size shows.
    void panelIsSharpAtTwiceThePixels() {
        TestApp t(QSize(960, 540));
        startRoulette(t);
        qint64 now = 0;
        PopUpOverStage scene(t, now);
        scene.popup->setWanted(true);
        now = 3000;
        t.timers.advance(3000);
        QCoreApplication::processEvents();
        constexpr double kDpr = 2;
        QImage shown(scene.popup->size() * kDpr, QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(kDpr);
        shown.fill(Qt::black);
        {
            QPainter p(&shown);
            scene.popup->render(p, RouletteWheelPopUp::kStill);
        }
        // The panel: W x 0.48 by H x 0.72 about the centre, in device pixels.
        const QSizeF panel(0.48 * 960 * kDpr, 0.72 * 540 * kDpr);
        const QPoint at =
            (QPointF(960, 540) - QPointF(panel.width(), panel.height()) / 2).toPoint();
        const QImage picture = loadAssetPixmap(QStringLiteral("assets/bg.png"))
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!picture.isNull());
        const QImage sharp =
            picture.scaled(panel.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage soft =
            picture.scaled((panel / kDpr).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .scaled(panel.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Detail: the squared steps between neighbouring pixels, which a scaled-up picture
        // spreads over twice the pixels at half the height each (a place of its own on the
        // screen does not matter).
        const auto detail = [&](const QImage& image, QPoint origin) {
            double d = 0;
            const QRect inside = QRect(QPoint(0, 0), panel.toSize()).adjusted(8, 8, -8, -8);
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x < inside.right(); ++x) {
                    const QRgb a = image.pixel(origin.x() + x, origin.y() + y);
                    const QRgb b = image.pixel(origin.x() + x + 1, origin.y() + y);
                    for (int shift : {16, 8, 0}) {
                        const int step = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
                        d += step * step;
                    }
                }
            return d;
        };
        const double onScreen = detail(shown, at), ofSharp = detail(sharp, {}),
                     ofSoft = detail(soft, {});
        QVERIFY2(onScreen > (ofSharp + ofSoft) / 2,
                 qPrintable(QStringLiteral("%1, against %2 sharp and %3 scaled up")
                                .arg(onScreen)
                                .arg(ofSharp)
                                .arg(ofSoft)));
    }

    // The blur spreads a sharp edge and keeps a flat area as it is.
    void blurSpreadsEdges() {
        QImage img(40, 10, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        for (int y = 0; y < 10; ++y)
            for (int x = 20; x < 40; ++x) img.setPixel(x, y, qRgb(255, 255, 255));
        const QImage b = RouletteWheelPopUp::blurred(img, 2.5);
        QCOMPARE(qRed(b.pixel(0, 5)), 0);
        QCOMPARE(qRed(b.pixel(39, 5)), 255);
        QVERIFY(qRed(b.pixel(19, 5)) > 40 && qRed(b.pixel(20, 5)) < 215);
    }

    // The blur is three box passes each way; whatever order it runs through memory in, it
    // gives exactly what the passes done a pixel at a time give, edges included.
    void blurMatchesBoxPassesPixelForPixel_data() {
        QTest::addColumn<double>("sigma");
        QTest::addColumn<QSize>("size");
        QTest::newRow("half-size stage") << 1.25 << QSize(37, 23);
        QTest::newRow("wide") << 2.5 << QSize(50, 9);
        QTest::newRow("tall, wider than the picture") << 6.0 << QSize(5, 31);
    }
    void blurMatchesBoxPassesPixelForPixel() {
        QFETCH(double, sigma);
        QFETCH(QSize, size);
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        quint32 seed = 12345;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                const int a = 128 + int(seed >> 25), v = int(seed >> 8) & 0xFF;
                img.setPixel(x, y, qRgba(v * a / 255, (255 - v) * a / 255, (v / 2) * a / 255, a));
            }
        // The reference: each pass a pixel at a time, the mean of the window rounded down.
        const double w = std::sqrt(4 * sigma * sigma + 1);
        const int r = std::max(1, int(std::lround((w - 1) / 2)));
        QImage expected = img;
        const auto pass = [r](QImage& im, bool horizontal) {
            const QImage from = im.copy();
            const int len = horizontal ? im.width() : im.height();
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x) {
                    int sum[4] = {0, 0, 0, 0};
                    for (int k = -r; k <= r; ++k) {
                        const int i = std::clamp((horizontal ? x : y) + k, 0, len - 1);
                        const QRgb px = horizontal ? from.pixel(i, y) : from.pixel(x, i);
                        sum[0] += qBlue(px);
                        sum[1] += qGreen(px);
                        sum[2] += qRed(px);
                        sum[3] += qAlpha(px);
                    }
                    const int n = 2 * r + 1;
                    im.setPixel(x, y, qRgba(sum[2] / n, sum[1] / n, sum[0] / n, sum[3] / n));
                }
        };
        for (int i = 0; i < 3; ++i) {
            pass(expected, true);
            pass(expected, false);
        }
        QCOMPARE(RouletteWheelPopUp::blurred(img, sigma), expected);
    }
};

QTEST_MAIN(TestRouletteTable)
#include "test_roulette_table.moc"
