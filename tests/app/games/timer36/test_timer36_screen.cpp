// The Timer 36 tables as a player meets them: the show rules of the bar, the confirm button
// and the neighbour dialog per variant; taps at screen points through the board's projection;
// leaving and the back action; the neighbour dialog, the history panel, the top panel's
// results column, the rules pages and the no-connection rule.
#include "timer36_test_support.h"

#include "app/games/common/exit_popup.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_bottom_bar.h"
#include "app/games/timer36/timer36_history_panel.h"
#include "app/games/timer36/timer36_history_view_model.h"
#include "app/games/timer36/timer36_last_result_view_model.h"
#include "app/games/timer36/timer36_neighbour_dialog.h"
#include "app/games/timer36/timer36_rules_page.h"
#include "app/games/timer36/timer36_top_panel.h"
#include "app/games/timer36/timer36_view.h"
#include "app/games/timer36/timer36_view_rules.h"
#include "app/games/timer36/timer36_wheel_stage.h"
#include "app/shell/connectivity_controller.h"
#include "app/shell/no_internet_screen.h"
#include "ui/image_widget.h"
#include "ui/text_widget.h"

#include <QImage>
#include <QTest>

using namespace kavra;
using namespace kavra::test;
using timer36::ScreenControls;
using timer36::ScreenState;
using Kind = games::BoardLayouter::Kind;
using Place = ScreenControls::RepeatPlace;

Q_DECLARE_METATYPE(ScreenState)
Q_DECLARE_METATYPE(Place)

namespace {

const QSize kScreen(1920, 1080);

QString eventOf(bool zevar) {
    return zevar ? QStringLiteral("zor_zevar36") : QStringLiteral("zor_divi36");
}

void tick(TestApp& t, bool zevar, int seconds, int status) {
    pushTimerTick(t, eventOf(zevar), seconds, status);
}

// A signed-in app at 1920 x 1080 with the variant's table open on top of the dashboard.
Timer36View* openTable(TestApp& t, bool zevar) {
    signIn(t, 5000);
    t.timers.advance(3000);  // the splash has routed on
    // What the lobby asked for on its way is not this test's business.
    while (t.api.hasPending()) t.api.fail(ApiFailure::other(QStringLiteral("not in this test")));
    auto* view = zevar ? static_cast<Timer36View*>(new Zevar36View(t.ctx()))
                       : static_cast<Timer36View*>(new Divi36View(t.ctx()));
    t.nav().push(view, zevar ? QStringLiteral("/zevar36") : QStringLiteral("/divi36"));
    QCoreApplication::processEvents();
    return view;
}

// The pending calls whose URL contains `fragment`.
std::vector<const FakeApi::Call*> callsTo(TestApp& t, const QString& fragment) {
    std::vector<const FakeApi::Call*> out;
    for (const auto& c : t.api.calls)
        if (c.url.contains(fragment)) out.push_back(&c);
    return out;
}

// The window point of a board position's centre, through the board's projection.
QPoint screenPointOf(TestApp& t, Timer36Board& board, int code, Kind kind) {
    const auto* spot = board.boardLayouter().spot(code, kind);
    Q_ASSERT(spot);
    const QPointF local = board.toWidget(spot->centre());
    return board.mapTo(t.window.get(), local.toPoint());
}

// A click at a window point, delivered to whatever widget lies there (as a real click would).
void clickAt(TestApp& t, QPoint windowPoint, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* target = t.window->childAt(windowPoint);
    QVERIFY2(target, "nothing under the point");
    QTest::mouseClick(target, button, {}, target->mapFrom(t.window.get(), windowPoint));
}

void clickWidget(QWidget* w) {
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

class TestTimer36Screen : public QObject {
    Q_OBJECT
private slots:
    // The show rules as a table of controller states per variant.
    void showRules_data() {
        QTest::addColumn<bool>("zevar");
        QTest::addColumn<ScreenState>("state");  // bets, lastBets, closed, confirmed, s, status
        QTest::addColumn<bool>("removeDouble");
        QTest::addColumn<Place>("repeatPlace");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<bool>("neighbour");
        QTest::addColumn<bool>("leave");
        const auto row = [](const char* name, bool zevar, ScreenState s, bool rd, Place place,
                            bool confirm, bool accepted, bool timer, bool neighbour, bool leave) {
            QTest::newRow(name) << zevar << s << rd << place << confirm << accepted << timer
                                << neighbour << leave;
        };
        for (bool z : {false, true}) {
            const QByteArray v = z ? "zevar " : "divi ";
            const auto n = [&v](const char* s) {
                static std::vector<QByteArray> keep;
                keep.push_back(v + s);
                return keep.back().constData();
            };
            row(n("nothing, before any tick"), z, {false, false, false, false, 0, 0}, false,
                Place::Empty, false, false, false, true, false);
            row(n("bets while betting"), z, {true, false, false, false, 30, 1}, true, Place::Clear,
                true, false, true, true, true);
            row(n("bets at 10 s"), z, {true, false, false, false, 10, 1}, true, Place::Clear, true,
                false, true, true, true);
            row(n("bets at 9 s"), z, {true, false, false, false, 9, 1}, true, Place::Clear, false,
                false, true, true, true);
            row(n("leave at 6 s"), z, {false, false, false, false, 6, 1}, false, Place::Empty,
                false, false, true, true, true);
            row(n("leave refused at 5 s"), z, {false, false, false, false, 5, 1}, false,
                Place::Empty, false, false, true, true, false);
            row(n("saved bets only"), z, {false, true, false, false, 30, 1}, false, Place::Repeat,
                false, false, true, true, true);
            row(n("accepted"), z, {true, true, false, true, 25, 1}, false, Place::Empty, true, true,
                true, !z, true);
            row(n("result phase"), z, {true, false, false, false, 15, 2}, true, Place::Clear, false,
                false, false, true, false);
            // The list on its way: nothing may change it, so the bet buttons go.
            row(n("sending"), z, {true, false, false, false, 30, 1, true}, false, Place::Empty,
                true, false, true, true, true);
        }
        // Betting closed: Divi 36 hides the bet buttons, Zevar 36 keeps them.
        row("divi bets after closing", false, {true, false, true, false, 5, 1}, false, Place::Empty,
            false, false, true, true, false);
        row("zevar bets after closing", true, {true, false, true, false, 5, 1}, true, Place::Clear,
            false, false, true, true, false);
        row("divi saved bets after closing", false, {false, true, true, false, 3, 1}, false,
            Place::Empty, false, false, true, true, false);
        row("zevar saved bets after closing", true, {false, true, true, false, 3, 1}, false,
            Place::Repeat, false, false, true, true, false);
    }
    void showRules() {
        QFETCH(bool, zevar);
        QFETCH(ScreenState, state);
        const ScreenControls c =
            ScreenControls::of(zevar ? Timer36Variant::zevar36() : Timer36Variant::divi36(), state);
        QTEST(c.remove, "removeDouble");
        QTEST(c.doubleAll, "removeDouble");
        QTEST(c.repeatPlace, "repeatPlace");
        QTEST(c.confirm, "confirm");
        QTEST(c.confirmAccepted, "accepted");
        QTEST(c.timer, "timer");
        QTEST(c.neighbourOpens, "neighbour");
        QTEST(c.leaveAllowed, "leave");
    }

    // The confirm says it is sending while the list is out, and only then.
    void confirmShowsSending() {
        for (const Timer36Variant* v : {&Timer36Variant::divi36(), &Timer36Variant::zevar36()}) {
            ScreenState s{true, false, false, false, 30, 1, true};
            QVERIFY(ScreenControls::of(*v, s).confirmSending);
            s.submitting = false;
            QVERIFY(!ScreenControls::of(*v, s).confirmSending);
            s = {true, true, false, true, 25, 1, false};
            QVERIFY(!ScreenControls::of(*v, s).confirmSending);
        }
    }

    // Clicks at screen points go through the projection to the board's positions: a number, a
    // split and an outside field, after a chip from the chip row. The bar follows.
    void clicksThroughTheProjection_data() {
        QTest::addColumn<bool>("zevar");
        QTest::newRow("divi36") << false;
        QTest::newRow("zevar36") << true;
    }
    void clicksThroughTheProjection() {
        QFETCH(bool, zevar);
        TestApp t(kScreen);
        Timer36View* view = openTable(t, zevar);
        Timer36Controller& c = view->controller();
        tick(t, zevar, 30, 1);
        Timer36Board& board = view->board();

        clickAt(t, screenPointOf(t, board, 2, Kind::Chip));  // the chip row's third: 10
        QCOMPARE(c.selectedChip(), 10);
        clickAt(t, screenPointOf(t, board, 17, Kind::Number));
        clickAt(t, screenPointOf(t, board, 101, Kind::Inside));
        clickAt(t, screenPointOf(t, board, 41, Kind::Outside));
        clickAt(t, screenPointOf(t, board, 17, Kind::Number));
        QCOMPARE(c.bets(), (timer36::BetList{{17, 20}, {101, 10}, {41, 10}}));
        QCOMPARE(c.totalBet(), 40);
        QCOMPARE(view->bottomBar().balanceText(), QStringLiteral("4960.00"));
        QVERIFY(view->bottomBar().removeSlot().shown());
        QCOMPARE(view->bottomBar().repeatPlace(), Place::Clear);
        QVERIFY(view->confirmButton()->isVisible());
        QCOMPARE(view->bottomBar().timeText(), QStringLiteral("Time Left:30"));

        // The remove button, then a click takes the number's bet back.
        clickWidget(view->bottomBar().removeSlot().button());
        QVERIFY(c.removeMode());
        clickAt(t, screenPointOf(t, board, 17, Kind::Number));
        QCOMPARE(c.bets(), (timer36::BetList{{101, 10}, {41, 10}}));
        QCOMPARE(view->bottomBar().balanceText(), QStringLiteral("4980.00"));

        // A secondary click on a coin takes it back in Divi 36 only.
        clickAt(t, screenPointOf(t, board, 101, Kind::Inside), Qt::RightButton);
        QCOMPARE(c.bets().size(), zevar ? size_t(2) : size_t(1));
    }

    // A tap during the spin changes nothing and sends nothing.
    void tapDuringSpinChangesNothing() {
        TestApp t(kScreen);
        Timer36View* view = openTable(t, false);
        Timer36Controller& c = view->controller();
        tick(t, false, 30, 1);
        c.chooseChip(10);
        tick(t, false, 1, 1);
        t.timers.advance(1000);  // the wheels are turning
        const int calls = t.api.total;
        clickAt(t, screenPointOf(t, view->board(), 17, Kind::Number));
        QVERIFY(c.bets().empty());
        QCOMPARE(t.api.total, calls);
    }

    // The confirm button sends the bets once; after acceptance it shows the accepted picture
    // and a second tap sends nothing; at 9 seconds it is gone.
    void confirmButton() {
        TestApp t(kScreen);
        Timer36View* view = openTable(t, false);
        Timer36Controller& c = view->controller();
        t.api.replyTo("divi_36_last_result", Json::parse(R"({"success":true,"data":[
            {"games_no":41,"number":3,"index":2,"status":0}]})"));
        tick(t, false, 30, 1);
        QVERIFY(!view->confirmButton()->isVisible());
        c.chooseChip(50);
        c.activeSingleBet(7, 50, t.ctx());
        QVERIFY(view->confirmButton()->isVisible());
        QCOMPARE(view->confirmButton()->asset(), QStringLiteral("assets/bet_con_btn.png"));
        clickWidget(view->confirmButton());
        QCOMPARE(callsTo(t, "divi_36_bet").size(), size_t(1));
        QCOMPARE(QString::fromStdString(callsTo(t, "divi_36_bet").front()->body.dump()),
                 QStringLiteral(
                     R"({"user_id":"7","games_no":"42","bets":[{"game_id":7,"amount":50}]})"));
        t.api.replyTo("divi_36_bet", Json::parse(R"({"success":true})"));
        QVERIFY(c.betsConfirmed());
        QCOMPARE(view->confirmButton()->asset(), QStringLiteral("assets/bet_acc_btn.png"));
        const int calls = t.api.total;
        clickWidget(view->confirmButton());
        QCOMPARE(t.api.total, calls);
        // The automatic submission skips bets that were confirmed by hand.
        tick(t, false, 9, 1);
        QVERIFY(!view->confirmButton()->isVisible());
        tick(t, false, 5, 1);
        tick(t, false, 4, 1);
        QCOMPARE(t.api.total, calls);
    }

    // Leaving: refused at 5 seconds and in the result phase; at 6 seconds the confirmation
    // opens, and Yes closes the channel, credits the bets back and opens the dashboard.
    void leaving_data() {
        QTest::addColumn<bool>("zevar");
        QTest::newRow("divi36") << false;
        QTest::newRow("zevar36") << true;
    }
    void leaving() {
        QFETCH(bool, zevar);
        TestApp t(kScreen);
        Timer36View* view = openTable(t, zevar);
        Timer36Controller& c = view->controller();
        Timer36Effects fx(t, c);
        tick(t, zevar, 30, 1);
        c.chooseChip(100);
        c.activeSingleBet(7, 100, t.ctx());
        tick(t, zevar, 5, 1);
        fx.take();
        clickWidget(view->bottomBar().leaveButton());
        QCOMPARE(fx.take(), QStringList{"speak " + QString(Timer36View::kCannotLeave)});
        QVERIFY(t.nav().dialogs().isEmpty());
        tick(t, zevar, 9, 2);
        clickWidget(view->bottomBar().leaveButton());
        QVERIFY(t.nav().dialogs().isEmpty());

        tick(t, zevar, 6, 1);
        clickWidget(view->bottomBar().leaveButton());
        QCOMPARE(t.nav().dialogs().size(), 1);
        auto* popup = qobject_cast<games::ExitPopUp*>(t.nav().dialogs().front());
        QVERIFY(popup);
        QCOMPARE(popup->look().message,
                 zevar ? QStringLiteral("Are you sure you want to\ngo to Lobby?")
                       : QStringLiteral("Are you sure You want to\ngoto Lobby?"));
        QCOMPARE(popup->look().textSize, zevar ? 30.0 : 40.0);
        auto* connection = t.live.last();
        clickWidget(popup->findChild<QWidget*>("yes"));
        QCoreApplication::processEvents();
        QVERIFY(connection->calls.contains("disconnect"));
        QVERIFY(c.bets().empty());
        QCOMPARE(t.ctx().states.get<ProfileViewModel>().wallet(), points(5000));
        QCOMPARE(t.nav().routeNames(), QStringList({"/dashboard"}));
    }

    // The back action opens the confirmation whatever the timer shows, with the back text
    // (Zevar 36's copy always shows its own).
    void backOpensTheConfirmation() {
        for (bool zevar : {false, true}) {
            TestApp t(kScreen);
            Timer36View* view = openTable(t, zevar);
            tick(t, zevar, 3, 1);
            t.nav().requestBack();
            QCOMPARE(t.nav().topPage(), view);
            QCOMPARE(t.nav().dialogs().size(), 1);
            auto* popup = qobject_cast<games::ExitPopUp*>(t.nav().dialogs().front());
            QCOMPARE(popup->look().message,
                     QStringLiteral("Are you sure you want to\ngo to Lobby?"));
            clickWidget(popup->findChild<QWidget*>("no"));
            QCoreApplication::processEvents();
            QVERIFY(t.nav().dialogs().isEmpty());
            QCOMPARE(t.nav().topPage(), view);
        }
    }

    // The neighbour dialog: sector fields take any chip, pocket fields the limit of 5000, the
    // coins appear on the track, and the bets stay after the dialog closes. Zevar 36 opens it
    // only before its bets are accepted.
    void neighbourDialog_data() {
        QTest::addColumn<bool>("zevar");
        QTest::newRow("divi36") << false;
        QTest::newRow("zevar36") << true;
    }
    void neighbourDialog() {
        QFETCH(bool, zevar);
        TestApp t(kScreen);
        Timer36View* view = openTable(t, zevar);
        Timer36Controller& c = view->controller();
        tick(t, zevar, 30, 1);
        clickWidget(view->bottomBar().neighbourButton());
        QCOMPARE(t.nav().dialogs().size(), 1);
        auto* dialog = qobject_cast<TimerNeighbourDialog*>(t.nav().dialogs().front());
        QVERIFY(dialog);
        TimerNeighbourTrack& track = dialog->track();
        QCOMPARE(track.fields().size(), size_t(41));
        QCOMPARE(track.size(), QSize(1536, 324));

        t.ctx().states.get<ProfileViewModel>().setBalance(points(100000));
        Timer36Effects fx(t, c);
        c.chooseChip(2);
        QTest::mouseClick(&track, Qt::LeftButton, {}, track.fieldBox(206).center().toPoint());
        c.chooseChip(3000);
        const QPoint pocket = track.fieldBox(228).center().toPoint();
        QTest::mouseClick(&track, Qt::LeftButton, {}, pocket);
        c.chooseChip(1000);
        QTest::mouseClick(&track, Qt::LeftButton, {}, pocket);
        c.chooseChip(3000);
        QTest::mouseClick(&track, Qt::LeftButton, {}, pocket);  // 7000 > 5000
        QCOMPARE(c.bets(), (timer36::BetList{{206, 2}, {228, 4000}}));
        const QStringList said = fx.take();
        QVERIFY2(said.contains(QString::fromUtf8("speak Bet exceeds max limit of \u20B95000")),
                 qPrintable(said.join('|')));

        // A tap on the track's pictures away from any field does nothing.
        QTest::mouseClick(&track, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(c.bets().size(), size_t(2));
        // Only the close picture dismisses it.
        clickWidget(dialog->closeButton());
        QCoreApplication::processEvents();
        QVERIFY(t.nav().dialogs().isEmpty());
        QCOMPARE(c.bets().size(), size_t(2));

        c.isManualBetCon(true);
        clickWidget(view->bottomBar().neighbourButton());
        QCOMPARE(t.nav().dialogs().size(), zevar ? 0 : 1);
    }

    // Every field's coin lies wholly on the track, also the pockets against its ends (the
    // zero's at the right end was cut in half by the track's edge), and still over its field.
    void trackCoinsLieOnTheTrack_data() {
        QTest::addColumn<QSize>("screen");
        for (QSize s : {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 720)})
            QTest::addRow("%dx%d", s.width(), s.height()) << s;
    }
    void trackCoinsLieOnTheTrack() {
        QFETCH(QSize, screen);
        TestApp t(screen);
        Timer36View* view = openTable(t, false);
        TimerNeighbourTrack track(view->controller(), t.ctx(), QSizeF(screen));
        for (const timer36::TrackField& f : track.fields()) {
            const QRectF coin = track.coinRect(f.code);
            QVERIFY2(QRectF(track.rect()).contains(coin),
                     qPrintable(QStringLiteral("the coin of %1 is cut").arg(f.code)));
            QVERIFY2(coin.contains(f.box.center()),
                     qPrintable(QStringLiteral("the coin of %1 is off its field").arg(f.code)));
        }
    }

    // The pocket fields lie at their edge offsets inside the track's area.
    void trackFieldsAtTheirEdges_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QRectF>("box");
        // Area 1536 x 324 on a 1920 x 1080 screen; a pocket field is 32 x 28.
        QTest::newRow("210 left/bottom")
            << 210 << QRectF(1920 * 0.003, 324 - 1080 * 0.155 - 28, 32, 28);
        QTest::newRow("212 first on top") << 212 << QRectF(1920 * 0.08, 1080 * 0.01, 32, 28);
        QTest::newRow("225 last on top") << 225 << QRectF(1920 * 0.64, 1080 * 0.01, 32, 28);
        QTest::newRow("228 right end")
            << 228 << QRectF(1536 - 1920 * 0.001 - 32, 1080 * 0.095, 32, 28);
        QTest::newRow("230 bottom right")
            << 230 << QRectF(1536 - 1920 * 0.075 - 32, 324 - 1080 * 0.012 - 28, 32, 28);
        QTest::newRow("245 bottom left")
            << 245 << QRectF(1920 * 0.034, 324 - 1080 * 0.012 - 28, 32, 28);
        QTest::newRow("246") << 246 << QRectF(1920 * 0.01, 324 - 1080 * 0.075 - 28, 32, 28);
        const double left = 768 - 1920 * 0.71 / 2, top = 162 - 1080 * 0.11 / 2;
        QTest::newRow("206 sector") << 206 << QRectF(left, top, 1920 * 0.2, 1080 * 0.11);
        QTest::newRow("209 sector takes the rest")
            << 209 << QRectF(left + 1920 * 0.58, top, 1920 * 0.13, 1080 * 0.11);
    }
    void trackFieldsAtTheirEdges() {
        QFETCH(int, code);
        QFETCH(QRectF, box);
        const auto fields = timer36::trackFields(QSizeF(1536, 324), QSizeF(kScreen));
        const auto it = std::find_if(fields.begin(), fields.end(),
                                     [code](const auto& f) { return f.code == code; });
        QVERIFY(it != fields.end());
        QVERIFY2(std::abs(it->box.left() - box.left()) < 1e-6 &&
                     std::abs(it->box.top() - box.top()) < 1e-6 &&
                     std::abs(it->box.width() - box.width()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 %3")
                                .arg(it->box.left())
                                .arg(it->box.top())
                                .arg(it->box.width())));
        QCOMPARE(timer36::trackCodeAt(fields, box.center()), std::optional<int>(code));
    }

    // The Divi 36 history's rounded picture frame shows no white dialog corners round it.
    void historyCorners() {
        TestApp t(kScreen);
        Timer36View* view = openTable(t, false);
        clickWidget(view->bottomBar().historyButton());
        auto* panel = qobject_cast<Timer36History*>(t.nav().dialogs().front());
        QVERIFY(panel);
        QCoreApplication::processEvents();
        const QImage shot =
            t.window->grab(QRect(panel->mapTo(t.window.get(), QPoint()), panel->size())).toImage();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                for (const QPoint at : {QPoint(x, y), QPoint(shot.width() - 1 - x, y)}) {
                    const QColor c = shot.pixelColor(at);
                    QVERIFY2(!(c.lightness() > 200 && c.hslSaturation() < 60),
                             qPrintable(QStringLiteral("white at %1,%2").arg(at.x()).arg(at.y())));
                }
    }

    // The history panel through its states: the spinner (Divi 36), the table with its
    // highlights, a wrong answer as an error with "Retry", and the empty list.
    void historyPanel() {
        TestApp t(kScreen);
        Timer36View* view = openTable(t, false);
        t.api.replyTo("divi_36_last_result", Json::parse(R"({"success":true,"data":[]})"));
        clickWidget(view->bottomBar().historyButton());
        auto* panel = qobject_cast<Timer36History*>(t.nav().dialogs().front());
        QVERIFY(panel);
        QCOMPARE(panel->panel().state(), games::HistoryPanel::State::Loading);
        QVERIFY(callsTo(t, "bet_history").empty());
        QCoreApplication::processEvents();  // the first frame
        QVERIFY(callsTo(t, "bet_history").empty());
        t.timers.advance(0);
        QCOMPARE(callsTo(t, "bet_history").size(), size_t(1));
        QCOMPARE(callsTo(t, "bet_history").front()->url.section("/api/", 1),
                 QStringLiteral("divi_36_bet_history?limit=5&user_id=7"));
        const QString name = t.ctx().states.get<ProfileViewModel>().userName();
        QCOMPARE(panel->badges(), (QStringList{"DIVI 36 TIMER", name, "Balance: 5000.00"}));
        t.api.replyTo("bet_history", Json::parse(R"({"success":true,"data":[
            {"games_no":13,"win_number":17,"game_id":17,"amount":10,"win_amount":45},
            {"games_no":"14","game_id":3,"amount":"20","win_amount":0},
            {"win_amount":"abc"}]})"));
        QCOMPARE(panel->panel().state(), games::HistoryPanel::State::Table);
        const auto& rows = panel->panel().table()->rows();
        QCOMPARE(rows.size(), size_t(3));
        const auto texts = [](const games::HistoryRow& r) {
            QStringList out;
            for (const auto& cell : r) out << cell.text;
            return out;
        };
        QCOMPARE(texts(rows[0]), (QStringList{"1", "13", "17", "10", "45"}));
        QCOMPARE(texts(rows[1]), (QStringList{"2", "14", "-", "20", "0"}));
        QCOMPARE(texts(rows[2]), (QStringList{"3", "-", "-", "0", "abc"}));
        QVERIFY(rows[0][4].colour.has_value());
        QVERIFY(!rows[1][4].colour.has_value());
        QVERIFY(!rows[2][4].colour.has_value());

        // An answer of the wrong shape is an error, and "Retry" asks again.
        clickWidget(panel->panel().closeButton());
        QCoreApplication::processEvents();
        QVERIFY(t.nav().dialogs().isEmpty());
        clickWidget(view->bottomBar().historyButton());
        panel = qobject_cast<Timer36History*>(t.nav().dialogs().front());
        QCoreApplication::processEvents();
        t.timers.advance(0);
        QCOMPARE(callsTo(t, "bet_history").size(), size_t(1));
        t.api.replyTo("bet_history", Json::parse(R"([1,2,3])"));
        QCOMPARE(panel->panel().state(), games::HistoryPanel::State::Error);
        QVERIFY(!panel->panel().stateText().isEmpty());
        clickWidget(panel->panel().retryButton());
        QCOMPARE(callsTo(t, "bet_history").size(), size_t(1));
        t.api.replyTo("bet_history", Json::parse(R"({"success":true,"data":[]})"));
        QCOMPARE(panel->panel().state(), games::HistoryPanel::State::Empty);
        QCOMPARE(panel->panel().stateText(), QStringLiteral("No game history available"));
    }

    void zevarHistoryAsksAtOnce() {
        TestApp t(kScreen);
        signIn(t);
        std::unique_ptr<Timer36History> panel(
            new Timer36History(Timer36Variant::zevar36(), t.ctx()));
        QCOMPARE(callsTo(t, "bet_history").size(), size_t(1));
        QCOMPARE(callsTo(t, "bet_history").front()->url.section("/api/", 1),
                 QStringLiteral("zevar_36_bet_history?limit=5&user_id=7"));
        const QString name = t.ctx().states.get<ProfileViewModel>().userName();
        QCOMPARE(panel->badges(), (QStringList{"ZEVAR 36 TIMER", name, "5000"}));
        t.api.replyTo("bet_history", Json::parse(R"({"success":true})"));
        QCOMPARE(panel->panel().stateText(), QStringLiteral("No data available"));
        QCOMPARE(panel->width(), kScreen.width());
    }

    // The results column: one line per result, most recent last, sharing the height; placed
    // right, left or in the middle by "status".
    void resultsColumn() {
        TestApp t(kScreen);
        Timer36View* view = openTable(t, false);
        t.api.replyTo("divi_36_last_result", Json::parse(R"({"success":true,"data":[
            {"games_no":1,"number":3,"index":2,"status":0},
            {"games_no":2,"number":26,"index":1,"status":1},
            {"games_no":3,"number":0,"index":0,"status":2}]})"));
        Timer36ResultsColumn& column = view->topPanel().resultsColumn();
        QCOMPARE(column.height(), qRound(1080 * 0.3));
        const auto lines = column.lines();
        QCOMPARE(lines.size(), size_t(3));
        QCOMPARE(lines[0].text, QStringLiteral("3"));
        QCOMPARE(lines[0].alignment, Qt::AlignRight);
        QCOMPARE(lines[0].colour, QColor(247, 46, 0));
        QCOMPARE(lines[1].alignment, Qt::AlignLeft);
        QCOMPARE(lines[1].colour, QColor(247, 208, 0));
        QCOMPARE(lines[2].text, QStringLiteral("0"));
        QCOMPARE(lines[2].alignment, Qt::AlignHCenter);
        QCOMPARE(lines[2].box.height(), column.height() / 3.0);
        QCOMPARE(view->controller().gamesNo(), 4);
        // The rules button opens the variant's rules page, whose Back returns to the table.
        clickWidget(view->topPanel().rulesButton());
        QCOMPARE(t.nav().routeNames().last(), QStringLiteral("/divi36Rules"));
    }

    // The result marker stays visible where the wheel stage's front picture stands over the
    // board (numbers 3, 6, 9 and 12 lie under it), and anywhere else.
    void resultMarkerStaysVisible_data() {
        QTest::addColumn<bool>("zevar");
        QTest::addColumn<int>("number");
        for (bool zevar : {false, true})
            for (int number : {3, 6, 9, 12, 17, 34})
                QTest::addRow("%s %d", zevar ? "zevar" : "divi", number) << zevar << number;
    }
    void resultMarkerStaysVisible() {
        QFETCH(bool, zevar);
        QFETCH(int, number);
        TestApp t(kScreen);
        Timer36View* view = openTable(t, zevar);
        Timer36Controller& c = view->controller();
        int index = -1;
        for (int i = 0; i < static_cast<int>(c.wheelNumbers().size()); ++i)
            if (c.wheelNumbers()[static_cast<size_t>(i)].no == number) index = i;
        QVERIFY(index >= 0);
        const auto frame = [&] {
            QImage img(kScreen, QImage::Format_ARGB32_Premultiplied);
            view->render(&img);
            return img;
        };
        c.notifyData(index);
        c.indResult(false);
        const QImage without = frame();
        c.indResult(true);
        const std::optional<QRectF> marker = view->board().markerRect();
        QVERIFY(marker);
        const QImage with = frame();
        // Every pixel of the marker's middle shows the marker, whatever stands on the board.
        const QRect middle = marker
                                 ->adjusted(marker->width() * 0.3, marker->height() * 0.3,
                                            -marker->width() * 0.3, -marker->height() * 0.3)
                                 .toAlignedRect()
                                 .translated(view->board().mapTo(view, QPoint()));
        int differ = 0, count = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) {
                differ += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
                ++count;
            }
        QVERIFY2(differ > count / 2, qPrintable(QStringLiteral("%1 of %2").arg(differ).arg(count)));
        // The front picture stands clear of the board's far end, where these markers stand.
        const QRectF front =
            view->wheelStage().frontRect().translated(view->wheelStage().mapTo(view, QPoint()));
        QVERIFY(
            !front.intersects(marker->translated(QPointF(view->board().mapTo(view, QPoint())))));
    }

    // Without a connection Divi 36 shows the no-connection panel and Zevar 36 an empty page;
    // no tap reaches the board, and nothing is queued. When the servers return, the next round
    // plays normally.
    void noConnection_data() {
        QTest::addColumn<bool>("zevar");
        QTest::newRow("divi36") << false;
        QTest::newRow("zevar36") << true;
    }
    void noConnection() {
        QFETCH(bool, zevar);
        TestApp t(kScreen);
        Timer36View* view = openTable(t, zevar);
        Timer36Controller& c = view->controller();
        tick(t, zevar, 30, 1);
        c.chooseChip(10);
        const QPoint number = screenPointOf(t, view->board(), 17, Kind::Number);
        t.reachability.answerAll(false);
        QVERIFY(!view->board().isVisible());
        QCOMPARE(view->gate().findChild<NoInternetScreen*>() != nullptr, !zevar);
        QWidget* under = t.window->childAt(number);
        QVERIFY(!under || !view->board().isAncestorOf(under));
        if (under)
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(t.window.get(), number));
        QVERIFY(c.bets().empty());
        t.timers.advance(ConnectivityController::kProbeIntervalMs);
        t.reachability.answerAll(true);
        QVERIFY(view->board().isVisible());
        tick(t, zevar, 25, 1);  // the server's ticks come again with the network
        clickAt(t, number);
        QCOMPARE(c.bets(), (timer36::BetList{{17, 10}}));
    }
};

QTEST_MAIN(TestTimer36Screen)
#include "test_timer36_screen.moc"
