// Every spot of every table's board and every chip, at each window size, as a player reaches
// it: the spot's centre is projected to the window, nothing may cover it there (the board is
// the widget under the point), and a click through the window at that point places a chip on
// exactly that spot (or picks exactly that chip). The scale comes from the environment
// (QT_SCALE_FACTOR), so each scale runs as its own test program; the sizes are the window's
// physical pixels, and the logical size the screens lay out by is that over the scale.
#include "support/game_effects.h"
#include "support/lobby_visits.h"
#include "support/table_taps.h"

#include "app/games/roulette/roulette_board_layouter.h"
#include "app/games/roulette/roulette_wheel_board.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/roulette/roulette_wheel_screen.h"
#include "app/games/timer36/timer36_board.h"
#include "app/games/timer36/timer36_board_layouter.h"
#include "app/games/timer36/timer36_controller.h"
#include "app/games/timer36/timer36_view.h"
#include "app/games/zozerozid/zozerozid_controller.h"
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/zozerozid/zozerozid_table.h"
#include "app/session/profile_view_model.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

using namespace kavra;
using namespace kavra::test;
using Kind = games::BoardLayouter::Kind;

namespace {

// One place a player taps: where it is in the window, the widget that must take the tap, and
// what the tap must do.
struct Target {
    QString name;
    QPoint at;                     // window point
    const QWidget* taker;          // the widget (or an ancestor of the one) under the point
    std::function<bool()> check;   // after the click: the table did what this place does
    std::function<void()> before;  // just before the click (a snapshot for the check)
    // Clicked in this order: chips, then bets, then whatever opens something over the table.
    enum Order { Chip, Bet, Opener } order = Bet;
    // The window area where the tap must show (a chip on the spot, a chip's ring).
    QRect shows;
};

// A table opened from the lobby, in its betting phase, with what it offers to tap.
struct Table {
    const char* name;
    int visit;          // index into lobbyVisits()
    const char* event;  // the live channel's tick event
    int seconds;        // a tick well inside the betting time, with no banner over the table
    std::function<std::vector<Target>(TestApp&)> targets;
};

// The one chip placed by the last click, if exactly one code changed.
std::optional<int> changedCode(const games::BetList& before, const games::BetList& after) {
    std::optional<int> changed;
    for (const games::BetEntry& e : after) {
        const games::BetEntry* old = games::findBet(before, e.gameId);
        if (old && old->amount == e.amount) continue;
        if (changed) return std::nullopt;
        changed = e.gameId;
    }
    return changed;
}

// The table's taps as targets: a bet spot must add to exactly its own code (each tried on an
// empty table: at small sizes a coin covers the next spots' centres, and a tap on a coin is a
// tap on the coin's own place), a chip must become the selected one, and an opener opens the
// game history over the table.
template <typename Controller>
std::vector<Target> targetsOf(TestApp& t, Controller& c, const std::function<int()>& selectedChip) {
    std::vector<Target> out;
    for (const TableTap& tap : tableTaps(t.ctx(), *t.window)) {
        switch (tap.kind) {
            case TableTap::Opener:
                out.push_back({tap.name,
                               tap.at,
                               tap.taker,
                               [&t] { return t.nav().dialogs().size() == 1; },
                               {},
                               Target::Opener,
                               tap.shows});
                break;
            case TableTap::Chip:
                out.push_back({tap.name,
                               tap.at,
                               tap.taker,
                               [selectedChip, v = tap.value] { return selectedChip() == v; },
                               {},
                               Target::Chip,
                               tap.shows});
                break;
            case TableTap::Bet: {
                auto before = std::make_shared<games::BetList>();
                out.push_back({tap.name, tap.at, tap.taker,
                               [&c, before, code = tap.value] {
                                   return changedCode(*before, c.bets()) == std::optional(code);
                               },
                               [&t, &c, before] {
                                   c.clearAll(t.ctx());
                                   *before = c.bets();
                               },
                               Target::Bet, tap.shows});
                break;
            }
        }
    }
    return out;
}

// Both Timer 36 tables.
std::vector<Target> timer36Targets(TestApp& t) {
    Timer36Controller& c = qobject_cast<Timer36View*>(t.nav().topPage())->controller();
    return targetsOf(t, c, [&c] { return c.selectedChip(); });
}

const std::vector<Table>& tables() {
    static const std::vector<Table> list = {
        {"roulette", 0, "zor_zevar36", 30,
         [](TestApp& t) {
             auto& c = t.ctx().states.get<RouletteWheelController>();
             return targetsOf(t, c, [&c] { return c.selectedChip(); });
         }},
        {"divi 36", 1, "zor_divi36", 30, timer36Targets},
        {"zevar 36", 3, "zor_zevar36", 50, timer36Targets},
        {"zoz erozid", 4, "zor_zozerozid", 30,
         [](TestApp& t) {
             auto* screen = qobject_cast<ZozErozid*>(t.nav().topPage());
             auto& c = t.ctx().states.get<ZozErozidController>();
             // Both trays show the one chip chosen.
             return targetsOf(t, c, [screen] { return screen->leftTray()->selected(); });
         }},
    };
    return list;
}

// The share of a window area that widgets stacked above `taker` change: the area is grabbed
// as the player sees it and again with those widgets hidden. Pictures that only look like the
// board (a stage painting a copy of what lies under it) count as covering only where they
// differ from it.
double coveredShare(QWidget& window, const QWidget& taker, QRect area) {
    std::vector<QWidget*> above;
    for (const QWidget* w = &taker; w && w != &window; w = w->parentWidget()) {
        const QObjectList& siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size();
             ++i) {
            auto* s = qobject_cast<QWidget*>(siblings[i]);
            if (!s || s->isHidden() || s->isWindow()) continue;
            if (QRect(s->mapTo(&window, QPoint()), s->size()).intersects(area)) above.push_back(s);
        }
    }
    if (above.empty()) return 0;
    const QImage seen = window.grab(area).toImage();
    for (QWidget* w : above) w->hide();
    const QImage bare = window.grab(area).toImage();
    for (QWidget* w : above) w->show();
    settle();
    int differ = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) differ += seen.pixel(x, y) != bare.pixel(x, y);
    return double(differ) / std::max<qsizetype>(1, qsizetype(seen.width()) * seen.height());
}

// More of a place than this hidden, and the player cannot tell what it is.
constexpr double kMostlyHidden = 0.25;

double scale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
               ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
               : 1.0;
}

}  // namespace

class TestBoardReach : public QObject {
    Q_OBJECT
private slots:
    void everySpotTakesItsTap_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QSize>("physical");
        for (size_t i = 0; i < tables().size(); ++i)
            for (QSize s : {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 720)})
                QTest::addRow("%s %dx%d", tables()[i].name, s.width(), s.height()) << int(i) << s;
    }
    void everySpotTakesItsTap() {
        QFETCH(int, table);
        QFETCH(QSize, physical);
        const Table& tb = tables()[size_t(table)];
        const QSize logical = (QSizeF(physical) / scale()).toSize();
        TestApp t(logical);
        openLobby(t);
        t.ctx().states.get<ProfileViewModel>().setBalance(Wallet::fromPoints(1000000));
        QVERIFY(lobbyVisits()[size_t(tb.visit)].open(t));
        QCOMPARE(t.window->size(), logical);
        QCOMPARE(t.window->devicePixelRatio(), scale());
        t.live.last()->push(QStringLiteral("connect"));
        pushTimerTick(t, QString::fromLatin1(tb.event), tb.seconds, 1);
        settle();

        // The chips first, then the chip of 10 once more: every spot of every table takes it
        // (the roulette's outside fields refuse less).
        std::vector<Target> targets = tb.targets(t);
        std::stable_sort(targets.begin(), targets.end(),
                         [](const Target& a, const Target& b) { return a.order < b.order; });
        QVERIFY(!targets.empty() && targets.front().order == Target::Chip);
        const auto bets = std::find_if(targets.begin(), targets.end(),
                                       [](const Target& x) { return x.order != Target::Chip; });
        const auto ten = std::find_if(targets.begin(), bets, [](const Target& x) {
            return x.name == QLatin1String("chip 10");
        });
        QVERIFY(ten != bets);
        targets.insert(bets, *ten);

        QStringList faults;
        for (Target& target : targets) {
            QWidget* under = t.window->childAt(target.at);
            if (!under || (under != target.taker && !target.taker->isAncestorOf(under))) {
                faults << QStringLiteral("%1 at (%2,%3) is under %4")
                              .arg(target.name)
                              .arg(target.at.x())
                              .arg(target.at.y())
                              .arg(under ? QString::fromLatin1(under->metaObject()->className()) +
                                               QLatin1Char(' ') + under->objectName()
                                         : QStringLiteral("nothing"));
                continue;
            }
            // Seen: nothing stacked above the board hides much of the place.
            if (!target.shows.isEmpty()) {
                const double covered = coveredShare(*t.window, *target.taker, target.shows);
                if (covered > kMostlyHidden)
                    faults << QStringLiteral("%1 at (%2,%3) is %4 % hidden")
                                  .arg(target.name)
                                  .arg(target.at.x())
                                  .arg(target.at.y())
                                  .arg(qRound(covered * 100));
            }
            if (target.before) target.before();
            settle();
            // A tap that changes nothing (the chip already chosen) has nothing to show.
            const bool changes = !target.check();
            const QImage lookBefore =
                target.shows.isEmpty() ? QImage() : t.window->grab(target.shows).toImage();
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(t.window.get(), target.at));
            settle();
            // A chip placed where the player cannot see it is as bad as none.
            if (changes && !target.shows.isEmpty() &&
                t.window->grab(target.shows).toImage() == lookBefore)
                faults << QStringLiteral("%1 at (%2,%3) shows nothing")
                              .arg(target.name)
                              .arg(target.at.x())
                              .arg(target.at.y());
            if (!target.check())
                faults << QStringLiteral("%1 at (%2,%3) did not take its tap (last said: %4)")
                              .arg(target.name)
                              .arg(target.at.x())
                              .arg(target.at.y())
                              .arg(t.audio.log.value(t.audio.log.size() - 1));
        }
        // The table with a chip on every spot it lets the player reach, at the window's device
        // pixels, for a person to look at (beside the test program, under preview/).
        for (const Target& target : targets) {
            QWidget* under = t.window->childAt(target.at);
            if (target.order == Target::Bet && under)
                QTest::mouseClick(under, Qt::LeftButton, {},
                                  under->mapFrom(t.window.get(), target.at));
        }
        settle();
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/preview");
        QDir().mkpath(dir);
        const QImage shot = t.window->grab().toImage();
        QCOMPARE(shot.size(), (QSizeF(logical) * scale()).toSize());
        QVERIFY(shot.save(
            QStringLiteral("%1/%2_%3x%4_x%5.png")
                .arg(dir, QString::fromLatin1(tb.name).replace(QLatin1Char(' '), QLatin1Char('_')))
                .arg(physical.width())
                .arg(physical.height())
                .arg(scale())));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestBoardReach)
#include "test_board_reach.moc"
