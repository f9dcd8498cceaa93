/*
 * Renders the Divi 36 and Zevar 36 tables to PNG files and fails if a picture can't be saved or
 * lacks what it should show. Bets go in through the controller, the same one the board, result box
 * or view is drawn from, so each picture follows controller state. Server replies, live messages
 * and time are supplied by the test app, and time moves only when a test advances it. The order of
 * start, stop and result calls therefore decides what a picture shows.
 */
#include "timer36_test_support.h"

#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_result_display.h"
#include "app/games/timer36/timer36_view.h"
#include "app/games/timer36/timer36_wheel_stage.h"
#include "ui/anim/animation_scale.h"
#include "ui/image_widget.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kavra;
using namespace kavra::test;

namespace {

const QSize kStage(1920, 1080);

// Pictures of the table for a person to look at, written beside the test program under
// preview/. Each is also checked for having drawn something where it should.
QString previewPath(const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath() + "/preview";
    // QImage::save does not create folders, so without this the save checks would fail on a fresh
    // build.
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// A bet on every kind of place, with amounts that use every coin picture.
const std::vector<std::pair<int, int>> kBets{
    {17, 5},     {0, 10},    {23, 50},  {1, 100},  {37, 50},   {38, 10},   {39, 100},   {40, 500},
    {41, 100},   {42, 1000}, {43, 10},  {44, 50},  {45, 500},  {46, 100},  {47, 3000},  {48, 10},
    {101, 2},    {112, 5},   {147, 10}, {113, 50}, {114, 100}, {135, 500}, {149, 1000}, {183, 5},
    {184, 3000}, {205, 2},   {170, 10}, {160, 50}, {126, 100}, {175, 5}};

}  // namespace

class TestTimer36Preview : public QObject {
    Q_OBJECT
private slots:
    // Each row runs boardWithCoins once and picks both the controller and the output file name.
    void boardWithCoins_data() {
        QTest::addColumn<bool>("zevar");
        QTest::newRow("divi36") << false;
        QTest::newRow("zevar36") << true;
    }
    void boardWithCoins() {
        QFETCH(bool, zevar);
        TestApp t;
        signIn(t, 100000);
        // The two controllers are different types, so one branch is cast to the base to give the
        // conditional a common reference type.
        Timer36Controller& c =
            zevar ? static_cast<Timer36Controller&>(t.ctx().states.get<Zevar36Controller>())
                  : t.ctx().states.get<Divi36Controller>();
        Timer36Board board(c, t.ctx());
        board.resize(kStage);
        board.relayout();
        // All 30 codes differ, which is why the coin count must equal the number of bets. The
        // stakes add up to 10,434, well under the 100,000 given to signIn.
        for (const auto& [code, amount] : kBets) {
            c.chooseChip(amount);
            c.activeSingleBet(code, amount, t.ctx());
        }
        c.chooseChip(500);
        c.notifyData(3);  // 35
        c.indResult(true);

        // A new QImage holds uninitialised pixels, so the background is drawn over the full
        // rectangle before the board.
        QImage img(kStage, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        p.drawPixmap(QRect(QPoint(), kStage), loadAssetPixmap(c.variant().look.background));
        board.render(p);
        p.end();
        QCOMPARE(board.placedCoins().size(), kBets.size());
        QVERIFY(img.save(previewPath(zevar ? "zevar36_board.png" : "divi36_board.png")));
    }

    // The whole Zevar 36 table while betting, as the screen shows it (no control of the lobby
    // opens this table, so a person looks at it here).
    void zevarTableWhileBetting() {
        TestApp t(kStage);
        signIn(t, 100000);
        t.timers.advance(3000);  // the splash has routed on
        // Loops until nothing is pending, so requests set off by a failure are failed too before
        // the view is pushed.
        while (t.api.hasPending())
            t.api.fail(ApiFailure::other(QStringLiteral("not in this test")));
        auto* view = new Zevar36View(t.ctx());
        t.nav().push(view, QStringLiteral("/zevar36"));
        t.api.replyTo("zevar_36_last_result", Json::parse(R"({"success":true,"data":[
            {"games_no":7,"number":32,"index":1,"status":0},
            {"games_no":8,"number":15,"index":2,"status":1},
            {"games_no":9,"number":0,"index":0,"status":2}]})"));
        // Status 1 is the phase in which bets are placed, so this message comes before the bets
        // below.
        t.live.last()->pushText(QStringLiteral("zor_zevar36"),
                                R"({"timerBetTime":45,"timerStatus":1})");
        Timer36Controller& c = view->controller();
        for (const auto& [code, amount] : kBets) {
            c.chooseChip(amount);
            c.activeSingleBet(code, amount, t.ctx());
        }
        c.chooseChip(10);
        QCoreApplication::processEvents();
        QImage img(kStage, QImage::Format_ARGB32_Premultiplied);
        view->render(&img);
        QCOMPARE(view->board().placedCoins().size(), kBets.size());
        QVERIFY(view->board().coinsPainted() > 0);
        QVERIFY(img.save(previewPath("zevar36_table_betting.png")));
    }

    void wheelsAndResultBoxes() {
        TestApp t;
        signIn(t);
        auto& c = t.ctx().states.get<Divi36Controller>();
        auto& results = t.ctx().states.get<Divi36LastResultViewModel>();
        // The scale is shared beyond this test, so it is put back to 0 at the end.
        anim::setScale(1);
        // Reading the test timers keeps animation time and timer callbacks in step, with no real
        // waiting.
        const anim::Clock clock = [&t] { return t.timers.now(); };
        const QSizeF screen(kStage);
        Timer36ResultBox box(c, results, t.timers, screen, clock);
        // This comes to 451.2 by 594, which with the 20 pixel offset (614) fits the 640 pixel
        // height of the picture.
        Timer36WheelStage stage(c, t.timers, QSizeF(1920 * 0.235, 1080 * 0.55), 1920 * 0.23, clock);
        c.chooseChip(100);
        c.activeSingleBet(7, 100, t.ctx());
        // Set by hand, not worked out from the bet: the stake is on 7 while the wheel stops at 14.
        results.setWinAmount(Json(3600));

        int saved = 0;
        // QVERIFY returns without a value, so it can't be used in a lambda that returns an image;
        // successful saves are counted and checked at the end.
        const auto shot = [&](const QString& name) {
            QImage img(QSize(1000, 640), QImage::Format_ARGB32_Premultiplied);
            img.fill(QColor(0x10, 0x10, 0x30));
            QPainter p(&img);
            p.translate(20, 20);
            box.render(p);
            p.translate(box.width() + 20, 0);
            stage.render(p);
            p.end();
            saved += img.save(previewPath(name)) ? 1 : 0;
            return img;
        };
        // The first picture falls 3,200 ms after the start and 2,000 ms after the stop; the second
        // comes 10,000 ms later, once the result is announced.
        c.notifyStart();
        t.timers.advance(1200);
        c.notifyStop(12);  // 14 on the wheel
        t.timers.advance(2000);
        const QImage mid = shot("divi36_wheels_mid_spin.png");
        t.timers.advance(10000);
        c.notifyData(12);
        const QImage rest = shot("divi36_wheels_at_rest.png");
        QVERIFY(mid != rest);
        QCOMPARE(saved, 2);
        anim::setScale(0);
    }
};

QTEST_MAIN(TestTimer36Preview)
#include "test_timer36_preview.moc"
