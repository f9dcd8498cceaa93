// The roulette table as the player drives it, on fakes: opened from the lobby's first card,
// then clicks on its chips, board and buttons and the back key. What it shows tick by tick,
// the two ways of leaving with their guards, the clear and confirm buttons, the inactivity
// timer, the history panel and bad last-result answers.
#include "roulette_test_support.h"
#include "support/round_tables.h"

#include "app/session/session_test_support.h"

#include "app/games/common/exit_popup.h"
#include "app/games/roulette/roulette_board_layouter.h"
#include "app/games/roulette/roulette_game_history.h"
#include "app/games/roulette/roulette_last_result_view_model.h"
#include "app/games/roulette/roulette_wheel_board.h"
#include "app/games/roulette/roulette_wheel_popup.h"
#include "app/games/roulette/roulette_wheel_screen.h"
#include "app/games/roulette/roulette_wheel_spins.h"
#include "app/lobby/dashboard_game_card.h"
#include "app/lobby/dashboard_screen.h"
#include "app/session/session_expired_dialog.h"
#include "app/shell/my_app.h"

#include <QLabel>
#include <QTest>

using namespace kavra;
using namespace kavra::test;
using Kind = games::BoardLayouter::Kind;

namespace {

const QString kCantLeave =
    QStringLiteral("speak Can't leave the game, Please wait to complete this round.");

// A signed-in app at 1920 x 1080 whose lobby has opened the table by its first card.
struct Table {
    TestApp t{QSize(1920, 1080)};
    RouletteWheelController* c = nullptr;
    RouletteWheel* screen = nullptr;
    std::unique_ptr<RouletteEffects> fx;

    Table() {
        startRoulette(t);
        c = &t.ctx().states.get<RouletteWheelController>();
        t.prefs.values.insert(QStringLiteral("device"), t.device.id);  // the lobby checks it
        t.nav().pushNamedAndRemoveUntil(QStringLiteral("/dashboard"));
        // The splash is gone for good (its wait would otherwise still run out and route on).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        t.timers.advance(0);
        // What the lobby asked for on its way is not this test's business.
        while (t.api.hasPending()) t.api.fail(ApiFailure::other(QStringLiteral("not here")));
        auto* lobby = qobject_cast<DashboardScreen*>(t.nav().topPage());
        if (!lobby || lobby->cards().empty()) return;
        DashboardGameCard* card = lobby->cards()[0];
        QTest::mouseClick(card, Qt::LeftButton, {}, card->cardRect().center());
        t.timers.advance(1000);
        QCoreApplication::processEvents();
        screen = qobject_cast<RouletteWheel*>(t.nav().topPage());
        fx = std::make_unique<RouletteEffects>(t, *c);
    }

    void tick(int s, int status) {
        pushTick(t, s, status);
        QCoreApplication::processEvents();
    }
    // A click where a player would click: whatever widget lies under the window point takes it.
    bool clickAt(QPoint windowPoint) {
        QWidget* target = t.window->childAt(windowPoint);
        if (!target) return false;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(t.window.get(), windowPoint));
        QCoreApplication::processEvents();
        return true;
    }
    bool click(QWidget* w) {
        return w && w->isVisible() && clickAt(w->mapTo(t.window.get(), w->rect().center()));
    }
    bool clickBoard(int code, Kind kind) {
        RouletteWheelBoard* board = screen->board();
        const auto* spot = board->rouletteLayouter().spot(code, kind);
        return spot &&
               clickAt(board->mapTo(t.window.get(), board->toWidget(spot->centre()).toPoint()));
    }
    // The screen's text button with this caption.
    QWidget* button(const QString& caption) {
        for (auto* l : screen->findChildren<QLabel*>(QStringLiteral("caption")))
            if (l->text() == caption) return l->parentWidget();
        return nullptr;
    }
    void back() {
        QTest::keyClick(&t.app->root()->stack(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    template <typename T>
    T* dialog() {
        for (QWidget* d : t.nav().dialogs())
            if (auto* w = qobject_cast<T*>(d)) return w;
        return nullptr;
    }
    qint64 wallet() { return t.ctx().states.get<ProfileViewModel>().wallet().wholePoints(); }
};

const Json kResults = Json::parse(R"({"success":true,"message":"ok","last_win_amount":20,"data":[
    {"id":1,"games_no":11,"number":"5","index":10},{"id":2,"games_no":12,"number":"28","index":1},
    {"id":3,"games_no":13,"number":"0","index":0},{"id":4,"games_no":14,"number":"00","index":19},
    {"id":5,"games_no":15,"number":"9","index":2},{"id":6,"games_no":16,"number":"17","index":9},
    {"id":7,"games_no":17,"number":"36","index":16},{"id":8,"games_no":18,"number":"1","index":18}]})");

}  // namespace

class TestRouletteScreen : public QObject {
    Q_OBJECT
private slots:
    // Opening connects, loads the last results without spinning or speaking, and shows the
    // last five results.
    void opensAndShowsResults() {
        Table s;
        QVERIFY(s.screen);
        QCOMPARE(s.t.nav().routeNames(), (QStringList{"/dashboard", "RouletteWheel"}));
        QCOMPARE(s.t.live.last()->calls.count("connect"), 1);
        QVERIFY(s.t.api.pending().url.endsWith("funroulette_last13_result?user_id=7"));
        s.t.api.reply(kResults);
        QCoreApplication::processEvents();
        QCOMPARE(s.c->gamesNo(), 19);
        QCOMPARE(s.c->resultIndex(), 18);
        QCOMPARE(s.screen->resultsShown(), (QStringList{"00", "9", "17", "36", "1"}));
        QCOMPARE(s.screen->winnerText(), QStringLiteral(" 0"));  // unchanged on opening
        QCOMPARE(s.fx->take(), QStringList());                   // no spin, no words
        QVERIFY(s.screen->inactivityTimerRunning());
    }

    // Status 1 shows the clear buttons and the machine picture; status 2 hides them; the
    // pop-up comes at 10/2 and goes at 0/2.
    void followsTheTicks() {
        Table s;
        QVERIFY(s.screen);
        s.tick(30, 1);
        QVERIFY(s.screen->clearButtonsShown() && s.screen->machinePictureShown());
        QVERIFY(!s.screen->popUp()->wanted());
        s.tick(10, 2);
        QVERIFY(!s.screen->clearButtonsShown() && !s.screen->machinePictureShown());
        QVERIFY(s.screen->popUp()->wanted());
        QVERIFY(s.screen->popUp()->wheel());
        s.tick(1, 2);
        QVERIFY(s.screen->popUp()->wanted());
        s.tick(0, 2);
        QVERIFY(!s.screen->popUp()->wanted());
        QVERIFY(!s.screen->popUp()->wheel());  // gone at once without animations
        s.tick(52, 1);
        QVERIFY(s.screen->clearButtonsShown());
    }

    // Both ways out, with their guards: refused with the spoken words and no question, or the
    // exit question. "No" closes it, and asking again asks again. Before the first tick the
    // back key asks (status 0 is not betting) but "Leave Table" is refused (0 seconds <= 5).
    void leavingGuards_data() {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("asks");
        QTest::newRow("back at 36/1") << false << 36 << 1 << true;
        QTest::newRow("back at 35/1") << false << 35 << 1 << false;
        QTest::newRow("back at 5/2") << false << 5 << 2 << true;
        QTest::newRow("back before a tick") << false << 0 << 0 << true;
        QTest::newRow("button at 6/1") << true << 6 << 1 << true;
        QTest::newRow("button at 5/1") << true << 5 << 1 << false;
        QTest::newRow("button at 20/2") << true << 20 << 2 << false;
        QTest::newRow("button before a tick") << true << 0 << 0 << false;
    }
    void leavingGuards() {
        QFETCH(bool, byButton);
        QFETCH(int, seconds);
        QFETCH(int, status);
        QFETCH(bool, asks);
        Table s;
        QVERIFY(s.screen);
        if (status != 0) s.tick(seconds, status);
        s.fx->take();
        const auto leave = [&] {
            if (byButton)
                QVERIFY(s.click(s.screen->leaveButton()));
            else
                s.back();
        };
        leave();
        auto* question = s.dialog<games::ExitPopUp>();
        QCOMPARE(question != nullptr, asks);
        QCOMPARE(s.t.nav().topPage(), s.screen);
        if (!asks) {
            QCOMPARE(s.fx->take(), QStringList{kCantLeave});
            return;
        }
        QCOMPARE(question->look().message,
                 QStringLiteral("Are you sure you want to\ngo to Lobby?"));
        QCOMPARE(question->look().background, QStringLiteral("assets/timer_36/close_bg.png"));
        QVERIFY(s.click(question->findChild<QWidget*>(QStringLiteral("no"))));
        QVERIFY(!s.dialog<games::ExitPopUp>());
        leave();
        QVERIFY(s.dialog<games::ExitPopUp>());
        QCOMPARE(s.t.nav().dialogs().size(), 1);
        QCOMPARE(s.t.nav().topPage(), s.screen);
    }

    // "Yes": the table closes for the lobby and its connection with it; the back key keeps
    // the round's bets in the controller, the button credits them back.
    void leavingWithYes_data() {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<int>("betsKept");
        QTest::addColumn<qint64>("wallet");
        QTest::newRow("back key") << false << 1 << qint64(4990);
        QTest::newRow("Leave Table") << true << 0 << qint64(5000);
    }
    void leavingWithYes() {
        QFETCH(bool, byButton);
        QFETCH(int, betsKept);
        QFETCH(qint64, wallet);
        Table s;
        QVERIFY(s.screen);
        FakeLiveConnection* live = s.t.live.last();
        s.tick(40, 1);
        QVERIFY(s.click(s.screen->chipButton(10)));
        QCOMPARE(s.c->selectedChip(), 10);
        QVERIFY(s.clickBoard(17, Kind::Number));
        QCOMPARE(s.wallet(), 4990);
        if (byButton)
            QVERIFY(s.click(s.screen->leaveButton()));
        else
            s.back();
        auto* question = s.dialog<games::ExitPopUp>();
        QVERIFY(question);
        QVERIFY(s.click(question->findChild<QWidget*>(QStringLiteral("yes"))));
        QCOMPARE(s.t.nav().routeNames(), QStringList({"/dashboard"}));
        QVERIFY(s.t.nav().dialogs().isEmpty());
        QVERIFY(live->calls.contains(QStringLiteral("disconnect")));
        QCOMPARE(int(s.c->bets().size()), betsKept);
        QCOMPARE(s.wallet(), wallet);
    }

    // The clear buttons: at 11 s they work, at 10 s a red bar for 2 s and the words.
    void clearButtonsLateRule() {
        Table s;
        QVERIFY(s.screen);
        s.tick(30, 1);
        QVERIFY(s.click(s.screen->chipButton(10)));
        QVERIFY(s.clickBoard(17, Kind::Number));
        QVERIFY(s.clickBoard(141, Kind::Inside));
        QCOMPARE(s.c->bets(), (games::BetList{{17, 10}, {141, 10}}));
        s.tick(11, 1);
        QVERIFY(s.click(s.button(QStringLiteral("Specific Cancel Bet"))));
        QCOMPARE(s.c->bets(), (games::BetList{{17, 10}}));
        QCOMPARE(s.screen->messageBarText(), QStringLiteral("Last bet cleared successfully!"));
        s.tick(10, 1);
        s.fx->take();
        QVERIFY(s.click(s.button(QStringLiteral("Cancel Bet"))));
        QCOMPARE(s.c->bets().size(), size_t(1));
        QCOMPARE(s.screen->messageBarText(),
                 QStringLiteral("You cannot cancel bet in the last 10 seconds!"));
        QCOMPARE(s.fx->take(), QStringList{"speak You cannot cancel bet in the last 10 seconds!"});
        s.t.timers.advance(1999);
        QVERIFY(!s.screen->messageBarText().isEmpty());
        s.t.timers.advance(1);
        QCOMPARE(s.screen->messageBarText(), QString());
        s.tick(20, 1);
        QVERIFY(s.click(s.button(QStringLiteral("Cancel Bet"))));
        QVERIFY(s.c->bets().empty());
        QCOMPARE(s.wallet(), 5000);
    }

    // What the screen says stays readable: the red bar lies between "Total Bet" and "Leave
    // Table" rather than over them, the two clear buttons read in one size, and the numbers
    // and buttons are drawn in the table's own faces.
    void messagesAndLabelsRead() {
        Table s;
        QVERIFY(s.screen);
        s.tick(10, 1);
        QVERIFY(s.click(s.button(QStringLiteral("Cancel Bet"))));
        QLabel* bar = nullptr;
        for (auto* l : s.screen->findChildren<QLabel*>())
            if (l->isVisible() &&
                l->text() == QStringLiteral("You cannot cancel bet in the last 10 seconds!"))
                bar = l;
        QVERIFY(bar);
        const QRect shown(bar->mapTo(s.screen, QPoint()), bar->size());
        for (const char* other : {"Leave Table"}) {
            QWidget* w = s.button(QString::fromLatin1(other));
            QVERIFY(w);
            QVERIFY2(!shown.intersects(QRect(w->mapTo(s.screen, QPoint()), w->size())), other);
        }
        for (auto* l : s.screen->findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("Total Bet")))
                QVERIFY(!shown.intersects(QRect(l->parentWidget()->mapTo(s.screen, QPoint()),
                                                l->parentWidget()->size())));
        const auto captionFont = [&](const char* caption) {
            for (auto* l : s.screen->findChildren<QLabel*>(QStringLiteral("caption")))
                if (l->text() == QLatin1String(caption)) return l->font();
            return QFont();
        };
        QCOMPARE(captionFont("Specific Cancel Bet").pixelSize(),
                 captionFont("Cancel Bet").pixelSize());
        QCOMPARE(captionFont("Leave Table").family(), QStringLiteral("Poppins"));
    }

    // "Bet Ok" sends whatever the list holds, even nothing; after acceptance it reads "Bet
    // Accepted" and does nothing until 52/1.
    void confirmButton() {
        Table s;
        QVERIFY(s.screen);
        s.t.api.reply(Json::parse(kRouletteResult));  // the table learns its game as it opens
        // Nothing on the table: nothing is sent (the server would refuse an empty list), and
        // the player is told why.
        QVERIFY(s.click(s.button(QStringLiteral("Bet Ok"))));
        QVERIFY(!s.t.api.hasPending());
        QCOMPARE(noticeText(s.t), QString::fromUtf8(games::msg::kNothingToSend));
        QCOMPARE(s.screen->confirmText(), QStringLiteral("Bet Ok"));
        s.c->setBetValue(5);
        s.c->activeSingleBet(3, 5, s.t.ctx());
        QVERIFY(s.click(s.button(QStringLiteral("Bet Ok"))));
        QVERIFY(s.t.api.pending().url.endsWith("funroulet36_bet"));
        QCOMPARE(s.t.api.pending().body["bets"].dump(),
                 std::string(R"([{"game_id":3,"amount":5}])"));
        QCOMPARE(s.t.api.pending().body["games_no"].dump(), std::string(R"("1236")"));
        s.t.api.reply(Json::parse(R"({"success":true})"));
        QCOMPARE(s.screen->confirmText(), QStringLiteral("Bet Accepted"));
        s.t.api.calls.clear();
        QVERIFY(s.click(s.button(QStringLiteral("Bet Accepted"))));
        QVERIFY(!s.t.api.hasPending());
        s.tick(52, 1);
        QCOMPARE(s.screen->confirmText(), QStringLiteral("Bet Ok"));
    }

    // 1200 s without a touch end in the session-expired dialog; a click anywhere on the table
    // (here on the board's grid, which places nothing without a chip) restarts the time.
    void inactivity() {
        Table s;
        QVERIFY(s.screen);
        s.t.timers.advance(1199 * 1000);
        QVERIFY(s.clickAt(s.screen->mapTo(s.t.window.get(), QPoint(5, s.screen->height() / 2))));
        s.t.timers.advance(1199 * 1000);
        QVERIFY(!s.dialog<SessionExpired>());
        s.t.timers.advance(1000);
        QVERIFY(s.dialog<SessionExpired>());
    }

    // The board's information button opens the history panel: loading, then the rows with the
    // win test; a failure shows its text.
    void historyPanel() {
        Table s;
        QVERIFY(s.screen);
        s.t.api.calls.clear();
        QVERIFY(s.clickBoard(RouletteBoardLayouter::kInfoButton, Kind::Chip));
        QCoreApplication::processEvents();
        auto* panel = s.dialog<RouletteGameHistory>();
        QVERIFY(panel);
        QCOMPARE(panel->state(), games::HistoryPanel::State::Loading);
        s.t.api.replyTo("funroulet_bet_history?limit=5&user_id=7", Json::parse(R"({"success":true,
            "data":[{"games_no":12,"win_number":"17","game_id":17,"amount":10,"win_amount":20},
                    {"games_no":12,"game_id":44,"amount":50,"win_amount":"0.00"}]})"));
        QCOMPARE(panel->state(), games::HistoryPanel::State::Table);
        const auto& rows = panel->table()->rows();
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0][4].colour, std::optional<QColor>(QColor(Qt::green)));
        QCOMPARE(rows[1][2].text, QStringLiteral("-"));
        QCOMPARE(rows[1][4].text, QStringLiteral("0.00"));
        QCOMPARE(rows[1][4].colour, std::optional<QColor>());
        QVERIFY(panel->badgesText().startsWith("FUN ROULETTE | "));

        RouletteGameHistory failing(s.t.ctx());
        failing.show();
        s.t.api.fail(ApiFailure::other(QStringLiteral("No Internet Connection")));
        QCOMPARE(failing.state(), games::HistoryPanel::State::Error);
        QCOMPARE(failing.stateText(), QStringLiteral("No Internet Connection"));
    }

    // Bad answers: a refusal shows its message ("null" without one); a non-integer index ends
    // the handling before the wheel is asked; an index off the wheel stops no wheel and marks
    // no cell; a non-integer game number leaves the game number alone.
    void badLastResults() {
        Table s;
        QVERIFY(s.screen);
        s.t.api.replyText(R"({"success":false})");
        QCoreApplication::processEvents();
        QCOMPARE(s.fx->take(), QStringList{"text null"});
        s.c->setGamesNo(5);

        s.c->requestResult(s.t.ctx());
        QCOMPARE(s.fx->take(), QStringList{"GET funroulette_last13_result?user_id=7"});
        s.t.api.replyText(R"({"success":true,"data":[{"games_no":9,"number":"17","index":"9"}]})");
        s.t.timers.advance(5000);
        QCOMPARE(s.fx->take(), QStringList());
        QCOMPARE(s.c->gamesNo(), 5);

        s.tick(8, 2);  // the pop-up's wheel is up and spinning
        RouletteWheelSpins* wheel = s.screen->popUp()->wheel();
        QVERIFY(wheel);
        s.c->requestResult(s.t.ctx());
        // (The tick also made the table ask which game is open: its opening answer was bad.)
        while (s.t.api.hasPending())
            s.t.api.replyText(
                R"({"success":true,"data":[{"games_no":9,"number":"17","index":44}]})");
        s.t.timers.advance(5000);
        QVERIFY(!wheel->stopped());
        QCOMPARE(s.c->gamesNo(), 10);
        QVERIFY(s.c->showResult());
        QCOMPARE(s.c->resultNumber(), std::nullopt);
        QCOMPARE(s.screen->board()->markedCell(), std::nullopt);

        s.c->learnGameNumber(s.t.ctx());
        s.t.api.replyText(R"({"success":true,"data":[{"games_no":"x","index":3}]})");
        QCOMPARE(s.c->gamesNo(), 10);
        QCOMPARE(s.c->resultIndex(), 44);
    }
};

QTEST_MAIN(TestRouletteScreen)
#include "test_roulette_screen.moc"
