// The tables played from the keyboard against the demo server: each key goes to whatever has
// the focus in the window, as a player's keys arrive, and the outcome is the one the matching
// taps have: the bets the server records for the round, read raw from its own record.
#include "support/e2e_tables.h"

#include "app/games/common/board_view.h"
#include "app/games/roulette/roulette_wheel_board.h"
#include "app/games/roulette/roulette_wheel_screen.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_neighbour_dialog.h"
#include "app/games/timer36/timer36_view.h"
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/zozerozid/zozerozid_table.h"
#include "ui/focus_navigation.h"
#include "ui/live_region.h"
#include "ui/route_stack.h"

#include <QApplication>
#include <QTest>
#include <deque>
#include <map>

using namespace kavra;
using namespace kavra::test;

namespace {

constexpr int kWaitMs = 30000;
constexpr int kTickMs = 200;
constexpr int kChip = 10;  // the third chip of every table: the key "3"

using Places = std::vector<QPointF>;

// The arrows that take the focus from place `from` to place `to`, found over the same
// geometry the keys use; empty when `to` cannot be reached.
std::vector<Qt::Key> arrowsBetween(const Places& places, size_t from, size_t to) {
    const std::pair<FocusDirection, Qt::Key> arrows[] = {{FocusDirection::Left, Qt::Key_Left},
                                                         {FocusDirection::Right, Qt::Key_Right},
                                                         {FocusDirection::Up, Qt::Key_Up},
                                                         {FocusDirection::Down, Qt::Key_Down}};
    std::map<size_t, std::pair<size_t, Qt::Key>> cameFrom;
    std::deque<size_t> queue{from};
    cameFrom[from] = {from, Qt::Key_unknown};
    while (!queue.empty()) {
        const size_t at = queue.front();
        queue.pop_front();
        if (at == to) break;
        for (const auto& [direction, key] : arrows) {
            const std::optional<size_t> next = pickInDirection(places, at, direction);
            if (next && !cameFrom.count(*next)) {
                cameFrom[*next] = {at, key};
                queue.push_back(*next);
            }
        }
    }
    std::vector<Qt::Key> path;
    if (!cameFrom.count(to)) return path;
    for (size_t at = to; at != from; at = cameFrom[at].first) path.push_back(cameFrom[at].second);
    std::reverse(path.begin(), path.end());
    return path;
}

void key(Qt::Key k) {
    QWidget* to = QApplication::focusWidget();
    QVERIFY2(to, "nothing has the focus");
    QTest::keyClick(to, k);
    QCoreApplication::processEvents();
}

// Moves the board's ring to a spot by arrows alone.
void ringTo(games::BoardView& board, int code, games::BoardLayouter::Kind kind) {
    QCOMPARE(QApplication::focusWidget(), &board);
    const auto& spots = board.layouter().spots();
    Places places;
    size_t from = 0, to = spots.size();
    for (size_t i = 0; i < spots.size(); ++i) {
        places.push_back(board.toWidget(spots[i].centre()));
        if (&spots[i] == board.ringSpot()) from = i;
        if (spots[i].code == code && spots[i].kind == kind) to = i;
    }
    QVERIFY(to < spots.size());
    const std::vector<Qt::Key> path =
        from == to ? std::vector<Qt::Key>{} : arrowsBetween(places, from, to);
    QVERIFY2(from == to || !path.empty(), qPrintable(QStringLiteral("no way to %1").arg(code)));
    for (Qt::Key k : path) key(k);
    QVERIFY(board.ringSpot());
    QCOMPARE(board.ringSpot()->code, code);
}

// The bets of the newest round the server holds for the player in one game.
std::optional<std::map<int, double>> lastRoundBets(const DevServer& server, const QString& user,
                                                   const char* game) {
    const std::optional<Json> record = serverRecord(server, user);
    if (!record || !(*record)["games"].contains(game) || (*record)["games"][game].empty())
        return std::nullopt;
    std::map<int, double> out;
    for (const Json& b : (*record)["games"][game].back()["bets"])
        out[b.value("game_id", -1)] += b.value("amount", 0.0);
    return out;
}

}  // namespace

class TestTableKeysE2e : public QObject {
    Q_OBJECT
private slots:
    void keysPlaceTheBetsTheServerRecords_data() {
        QTest::addColumn<int>("table");
        for (size_t i = 0; i < e2eTables().size(); ++i)
            QTest::newRow(e2eTables()[i].name) << int(i);
    }
    void keysPlaceTheBetsTheServerRecords() {
        QFETCH(int, table);
        const E2eTable& t = e2eTables()[size_t(table)];
        DevServer server;
        server.extraArguments = {QStringLiteral("--test-control")};  // its record of the bets
        QVERIFY2(server.start(kTickMs), qPrintable(server.error()));
        RealClient c(server);
        c.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&c.window));
        const QString userId = signInToLobby(c, "DEMO1", "demo123", kWaitMs);
        QVERIFY2(!userId.isEmpty(), "no lobby");
        t.registerStates(c, kTickMs);
        QVERIFY(openE2eTable(c, t, kWaitMs));
        QVERIFY(waitForBetting(c, t, kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget(), kWaitMs);

        std::map<int, double> expected;
        QWidget* page = c.nav().topPage();
        key(Qt::Key_3);
        if (auto* roulette = qobject_cast<RouletteWheel*>(page)) {
            QCOMPARE(state<RouletteWheelController>(c).selectedChip(), kChip);
            // Two chips on 17; Backspace takes that bet back, as "Specific Cancel Bet" takes
            // the last bet; one chip on the first dozen, one on 17 again.
            ringTo(*roulette->board(), 17, games::BoardLayouter::Kind::Number);
            key(Qt::Key_Return);
            key(Qt::Key_Space);
            key(Qt::Key_Backspace);
            ringTo(*roulette->board(), 40, games::BoardLayouter::Kind::Outside);
            key(Qt::Key_Return);
            ringTo(*roulette->board(), 17, games::BoardLayouter::Kind::Number);
            key(Qt::Key_Return);
            expected = {{17, kChip}, {40, kChip}};
        } else if (auto* divi = qobject_cast<Timer36View*>(page)) {
            QCOMPARE(state<Divi36Controller>(c).selectedChip(), kChip);
            // A number twice, Backspace takes its whole bet back (the secondary click), once
            // more; a dozen; a neighbour bet in the dialog the N key opens.
            Timer36Board& board = divi->board();
            ringTo(board, 17, games::BoardLayouter::Kind::Number);
            key(Qt::Key_Return);
            key(Qt::Key_Return);
            key(Qt::Key_Backspace);
            key(Qt::Key_Return);
            ringTo(board, 40, games::BoardLayouter::Kind::Outside);
            key(Qt::Key_Return);
            key(Qt::Key_N);
            QTRY_VERIFY_WITH_TIMEOUT(
                qobject_cast<TimerNeighbourTrack*>(QApplication::focusWidget()), kWaitMs);
            auto* track = qobject_cast<TimerNeighbourTrack*>(QApplication::focusWidget());
            key(Qt::Key_Right);
            const int neighbour = track->ringCode();
            key(Qt::Key_Return);
            key(Qt::Key_Escape);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), &board, kWaitMs);
            expected = {{17, kChip}, {40, kChip}, {neighbour, kChip}};
        } else if (qobject_cast<ZozErozid*>(page)) {
            QCOMPARE(state<ZozErozidController>(c).selectedCoin(), kChip);
            auto* cell = qobject_cast<ZozNumberCell*>(QApplication::focusWidget());
            QVERIFY(cell);
            key(Qt::Key_Right);
            key(Qt::Key_Right);
            cell = qobject_cast<ZozNumberCell*>(QApplication::focusWidget());
            QVERIFY(cell);
            const int number = cell->number();
            key(Qt::Key_Return);
            expected = {{number, kChip}};
        } else {
            QFAIL("not a table");
        }
        const auto placed = [&] {
            QStringList out;
            for (const auto& b : t.book(c).bets())
                out << QStringLiteral("%1:%2").arg(b.gameId).arg(b.amount);
            return out.join(QLatin1Char(' ')) +
                   QStringLiteral(" at %1/%2")
                       .arg(t.controller(c).timerBetTime())
                       .arg(t.controller(c).timerStatus()) +
                   QStringLiteral("; said: ") +
                   c.ctx().navigator.stack().liveRegion()->history().join(QStringLiteral(" | "));
        };
        QVERIFY2(t.book(c).bets().size() == expected.size(), qPrintable(placed()));
        // B is the confirm button ("Bet Ok"): the server takes the list at once.
        key(Qt::Key_B);
        QTRY_VERIFY2_WITH_TIMEOUT(lastRoundBets(server, userId, t.game).has_value(),
                                  qPrintable(placed()), kWaitMs);
        QCOMPARE(*lastRoundBets(server, userId, t.game), expected);
        // The acceptance is said, and the window's live text carries it.
        QTRY_VERIFY_WITH_TIMEOUT(!c.ctx().navigator.stack().liveRegion()->history().isEmpty(),
                                 kWaitMs);
    }
};

QTEST_MAIN(TestTableKeysE2e)
#include "test_table_keys_e2e.moc"
