// An evening of play in minutes: a scripted player plays the whole client against the demo
// server on a fast clock, through the window only (every tap is a click at the point a player
// would click, on whatever widget is there). It goes round the three tables, places random
// chips on every kind of spot, sometimes confirms and sometimes lets the round submit, opens the
// history and the rules, leaves and comes back, signs out and in, while the server now and then
// refuses a list, answers late or drops the live channel. At the end nothing may be lost or
// counted twice: each round the player had chips in play in was accepted exactly once, with the
// stake the table showed; after every refresh the balance is the server's; the server's stakes
// and wins account for its wallet; and memory stays flat.
//
// KAVRA_SOAK_ROUNDS (default 50; 20 under the sanitizers, which run everything several times
// slower and check memory errors, not figures), KAVRA_SOAK_TICK_MS (default 50) and
// KAVRA_SOAK_SEED set the run; KAVRA_SOAK_REPORT names a JSON file for the figures.
#include "support/e2e_tables.h"
#include "support/table_taps.h"

#include "app/games/common/bet_book.h"
#include "app/games/timer36/timer36_bottom_bar.h"
#include "app/games/timer36/timer36_top_panel.h"
#include "app/games/zozerozid/zozerozid_screen.h"
#include "app/games/zozerozid/zozerozid_widgets.h"
#include "app/lobby/dashboard_app_bar.h"
#include "app/lobby/dashboard_menu.h"
#include "app/session/profile_view_model.h"
#include "platform/heap_policy.h"
#include "ui/frame_report.h"
#include "ui/image_widget.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmapCache>
#include <QTest>
#include <algorithm>
#include <map>
#include <random>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace kavra;
using namespace kavra::test;

namespace {

constexpr int kWaitMs = 30000;

int setting(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// The resident memory of this process, in KiB.
qint64 residentKib() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// One reading of the memory, taken in the lobby: what the process holds resident, and what the
// allocator says of its heap (live blocks, free space it keeps, blocks mapped on their own), so
// a growth can be told apart as live data or as a heap that keeps its freed pages.
QJsonObject memorySample(int round) {
    QJsonObject o{{"round", round}, {"rss_kib", residentKib()}};
#ifdef __GLIBC__
    const struct mallinfo2 m = mallinfo2();
    o.insert("heap_kib", qint64(m.arena / 1024));
    o.insert("in_use_kib", qint64(m.uordblks / 1024));
    o.insert("free_kib", qint64(m.fordblks / 1024));
    o.insert("mapped_kib", qint64(m.hblkhd / 1024));
#endif
    return o;
}

bool underSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

int rounds() {
    return setting("KAVRA_SOAK_ROUNDS", underSanitizer() ? 20 : 50);
}

// What the player saw of one table over the run.
struct Tally {
    int visits = 0;
    int rounds = 0;
    int placedIn = 0;  // rounds the player put chips down in
    int accepted = 0;  // rounds whose chips the table showed as taken by the server
    qint64 stake = 0;  // what those rounds staked, as the table showed it
    int returned = 0;  // rounds whose chips came back (refused, late, channel down)
    // The frame report's seconds, per phase (1 betting, 2 spin and result).
    struct Phase {
        int seconds = 0;
        double frames = 0, cpu = 0;
    };
    std::map<int, Phase> phases;
};

// The player: clicks through the window at the centre of what it means to tap.
class ScriptedPlayer {
public:
    ScriptedPlayer(RealClient& c, unsigned seed) : c_(c), rng_(seed) {}

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    // A click at a window point; false when nothing is there, or not `taker` (or a child).
    bool tapAt(QPoint at, const QWidget* taker) {
        QWidget* under = c_.window.childAt(at);
        if (!under || (taker && under != taker && !taker->isAncestorOf(under))) {
            misses << QStringLiteral("(%1,%2) under %3 instead of %4")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(under ? under->metaObject()->className() : "nothing")
                          .arg(taker ? taker->metaObject()->className() : "anything");
            return false;
        }
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&c_.window, at));
        return true;
    }
    bool tap(const QWidget* w) {
        return w && w->isVisible() && tapAt(w->mapTo(&c_.window, w->rect().center()), w);
    }
    // "Yes" on the question on top.
    bool answerYes() {
        if (!QTest::qWaitFor([&] { return !c_.nav().dialogs().isEmpty(); }, kWaitMs)) return false;
        return tap(c_.nav().dialogs().last()->findChild<QWidget*>(QStringLiteral("yes")));
    }
    // Closes the dialog on top with a tap beside it, on its barrier.
    bool dismissDialog() {
        const qsizetype open = c_.nav().dialogs().size();
        if (open == 0) return false;
        tapAt(QPoint(2, c_.window.height() - 3), nullptr);
        return QTest::qWaitFor([&] { return c_.nav().dialogs().size() < open; }, 2000);
    }

    QStringList misses;

private:
    RealClient& c_;
    std::mt19937 rng_;
};

// The table's buttons, as each screen names them.
struct Buttons {
    QWidget* confirm = nullptr;
    QWidget* leave = nullptr;
    QWidget* history = nullptr;
    QWidget* rules = nullptr;
};

Buttons buttonsOf(RealClient& c) {
    QWidget* page = c.nav().topPage();
    if (auto* v = qobject_cast<Timer36View*>(page))
        return {v->confirmButton(), v->bottomBar().leaveButton(), v->bottomBar().historyButton(),
                v->topPanel().rulesButton()};
    if (auto* z = qobject_cast<ZozErozid*>(page))
        return {z->betOkButton(), z->exitButton(), z->historyButton(), nullptr};
    if (auto* r = qobject_cast<RouletteWheel*>(page))
        return {r->confirmButton(), r->leaveButton(), nullptr, nullptr};
    return {};
}

// The evening is one long test function; QtTest's watchdog would end any function after five
// minutes. Its limit follows the number of rounds unless the environment sets one.
const bool kWatchdogSet = [] {
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qint64(rounds()) * 20000 + 120000));
    return true;
}();

}  // namespace

class TestSoakE2e : public QObject {
    Q_OBJECT
public:
    // Before the application object, as the program's own start does.
    static void initMain() { platform::keepLargeBlocksApart(); }

private slots:
    void anEveningOfPlay() {
        const int rounds = ::rounds();
        const int tickMs = setting("KAVRA_SOAK_TICK_MS", 50);
        const unsigned seed = unsigned(setting("KAVRA_SOAK_SEED", 20261216));
        qInfo("soak: %d rounds at %d ms a tick, seed %u", rounds, tickMs, seed);

        DevServer server;
        server.extraArguments = {QStringLiteral("--test-control")};
        QVERIFY2(server.start(tickMs), qPrintable(server.error()));
        RealClient c(server);
        ScriptedPlayer player(c, seed);
        const QString userId = signInToLobby(c, "DEMO1", "demo123", kWaitMs);
        QVERIFY2(!userId.isEmpty(), "no lobby");
        for (const E2eTable& t : e2eTables()) t.registerStates(c, tickMs);
        auto& profile = c.ctx().states.get<ProfileViewModel>();
        // The wallet as the server holds it, read raw; empty when the server did not answer.
        const auto serverWallet = [&] {
            const auto w = walletOnServer(server, userId);
            return w ? w->text() : QString();
        };

        std::vector<Tally> tally(e2eTables().size());
        int table = 0;
        const E2eTable* current = nullptr;
        FrameReport frames(&c.window, [&](const FrameReport::Second& s) {
            if (!current) return;
            Tally::Phase& p = tally[size_t(table)].phases[current->controller(c).timerStatus()];
            ++p.seconds;
            p.frames += s.frames;
            p.cpu += s.cpuPercent;
        });

        int played = 0, faults = 0, balanceChecks = 0, signIns = 1;
        QList<qint64> warmReadings;  // resident KiB at each reading after the warm-up
        bool readingDue = false;
        int tableCycles = 0;  // times the player has been round all the tables
        QJsonArray memory;    // a reading each time round
        QStringList problems;
        while (played < rounds) {
            const E2eTable& t = e2eTables()[size_t(table)];
            Tally& mine = tally[size_t(table)];
            // Into the table through its lobby card.
            auto* lobby = qobject_cast<DashboardScreen*>(c.nav().topPage());
            QVERIFY(lobby);
            QVERIFY(QTest::qWaitFor([&] { return lobby->cards().size() == 3; }, kWaitMs));
            DashboardGameCard* card = lobby->cards()[size_t(t.card)];
            QVERIFY(player.tapAt(card->mapTo(&c.window, card->cardRect().center()), card));
            RoundController& rc = t.controller(c);
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             return c.nav().routeNames().last() != QStringLiteral("/dashboard") &&
                                    rc.timerStatus() == 1;
                         },
                         kWaitMs),
                     t.name);
            current = &t;
            ++mine.visits;
            const games::BetBook& book = t.book(c);

            const int here = player.pick(3, 7);
            for (int r = 0; r < here && played < rounds; ++r, ++played) {
                // A round from its start: wait for the stretch of the betting phase where chips
                // go down.
                QVERIFY(QTest::qWaitFor([&] { return rc.timerStatus() == 2; }, kWaitMs));
                QVERIFY2(waitForBetting(c, t, kWaitMs), t.name);
                ++mine.rounds;
                // After the last round's refresh, the balance shown is the server's.
                QString onServer;
                const bool same = QTest::qWaitFor(
                    [&] {
                        onServer = serverWallet();
                        return !onServer.isEmpty() && profile.walletText() == onServer;
                    },
                    kWaitMs);
                QVERIFY2(!onServer.isEmpty(), "the server's wallet could not be read");
                if (!same)
                    problems << QStringLiteral("%1 round %2: the client shows %3, the server %4")
                                    .arg(t.name)
                                    .arg(mine.rounds)
                                    .arg(profile.walletText(), onServer);
                ++balanceChecks;
                if (!waitForBetting(c, t, kWaitMs)) continue;

                // Now and then the world misbehaves for this round.
                if (player.chance(0.15)) {
                    ++faults;
                    Json body = Json::object();
                    switch (player.pick(0, 2)) {
                        case 0:
                            body["refuse_bets"] = {
                                {"reason",
                                 player.chance(0.5) ? "insufficient balance" : "betting closed"},
                                {"game", t.game}};
                            break;
                        case 1:
                            body["delay"] = {{"ms", player.pick(1, 4) * tickMs},
                                             {"count", 1},
                                             {"prefix", t.betPath}};
                            break;
                        default:
                            body["live_outage"] = {{"seconds", 2.0 * tickMs / 1000.0},
                                                   {"game", t.liveGame},
                                                   {"at",
                                                    {{"timerBetTime", t.submitAt.seconds + 1},
                                                     {"timerStatus", t.submitAt.status}}}};
                    }
                    QVERIFY(serverSwitch(server, body));
                }

                // A look at the history or the rules first, sometimes.
                const Buttons b = buttonsOf(c);
                if (b.history && player.chance(0.1) && player.tap(b.history)) {
                    QVERIFY(QTest::qWaitFor([&] { return !c.nav().dialogs().isEmpty(); }, kWaitMs));
                    QVERIFY(player.dismissDialog());
                }
                if (b.rules && player.chance(0.05) && player.tap(b.rules)) {
                    QVERIFY(QTest::qWaitFor(
                        [&] { return !qobject_cast<Timer36View*>(c.nav().topPage()); }, kWaitMs));
                    auto* back = c.nav().topPage()->findChild<QWidget*>(QStringLiteral("back"));
                    QVERIFY(player.tap(back));
                    QVERIFY(QTest::qWaitFor(
                        [&] { return qobject_cast<Timer36View*>(c.nav().topPage()); }, kWaitMs));
                }

                // Chips: one to four, a random chip each time, on random spots of every kind.
                std::vector<TableTap> chips, spots;
                for (TableTap& tap : tableTaps(c.ctx(), c.window)) {
                    if (tap.kind == TableTap::Chip) chips.push_back(tap);
                    if (tap.kind == TableTap::Bet) spots.push_back(tap);
                }
                QVERIFY(!chips.empty() && !spots.empty());
                const int count = player.chance(0.15) ? 0 : player.pick(1, 4);
                for (int i = 0; i < count && rc.timerStatus() == 1; ++i) {
                    // The three smallest chips: the wallet lasts the whole evening.
                    const TableTap& chip =
                        chips[size_t(player.pick(0, std::min<int>(2, int(chips.size()) - 1)))];
                    if (player.chance(0.6)) player.tapAt(chip.at, chip.taker);
                    const TableTap& spot = spots[size_t(player.pick(0, int(spots.size()) - 1))];
                    player.tapAt(spot.at, spot.taker);
                }
                const bool placed = !book.empty();
                mine.placedIn += placed;
                if (placed && b.confirm && player.chance(0.5)) {
                    player.tap(b.confirm);
                    if (player.chance(0.2)) player.tap(b.confirm);  // a double-click
                }

                // The round goes by; when the server took the chips the table says so.
                bool seenAccepted = false;
                qint64 acceptedStake = 0;
                const bool ended = QTest::qWaitFor(
                    [&] {
                        if (!seenAccepted && book.accepted()) {
                            seenAccepted = true;
                            acceptedStake = book.total();
                        }
                        return rc.timerStatus() == 2 && !book.inFlight();
                    },
                    kWaitMs);
                QVERIFY2(ended, t.name);
                if (!seenAccepted && book.accepted()) {
                    seenAccepted = true;
                    acceptedStake = book.total();
                }
                mine.accepted += seenAccepted;
                mine.stake += acceptedStake;
                mine.returned += placed && !seenAccepted;
                QVERIFY(serverSwitch(server, {{"clear", true}}));
            }

            // Leaves early in a betting phase (not in its last seconds, which the table
            // refuses), with nothing on the table.
            QVERIFY(QTest::qWaitFor([&] { return rc.timerStatus() == 2; }, kWaitMs));
            QVERIFY2(waitForBetting(c, t, kWaitMs), t.name);
            QVERIFY(player.tap(buttonsOf(c).leave));
            QVERIFY(player.answerYes());
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             return c.nav().routeNames() == QStringList{"/dashboard"} &&
                                    c.nav().dialogs().isEmpty();
                         },
                         kWaitMs),
                     qPrintable(c.nav().routeNames().join(',')));
            current = nullptr;

            // In the lobby: a history page now and then, and now and then a new session.
            auto* back = qobject_cast<DashboardScreen*>(c.nav().topPage());
            QVERIFY(back);
            if (player.chance(0.3)) {
                QVERIFY(player.tap(back->appBar()->menuButton()));
                QVERIFY(QTest::qWaitFor([&] { return !c.nav().dialogs().isEmpty(); }, kWaitMs));
                auto* menu = qobject_cast<DashboardMenu*>(c.nav().dialogs().last());
                QVERIFY(menu);
                const QString entry = player.chance(0.5) ? QStringLiteral("Pay History")
                                                         : QStringLiteral("Point History");
                QVERIFY(player.tap(menu->entryWidget(entry)));
                QVERIFY(QTest::qWaitFor([&] { return c.nav().routeNames().size() == 2; }, kWaitMs));
                c.nav().requestBack();  // the back key
                QVERIFY(QTest::qWaitFor(
                    [&] { return c.nav().routeNames() == QStringList{"/dashboard"}; }, kWaitMs));
            }
            bool signedIn = false;
            if (player.chance(0.2)) {
                QVERIFY(player.tap(back->appBar()->logOutButton()));
                QVERIFY(player.answerYes());
                QVERIFY(!signInToLobby(c, "DEMO1", "demo123", kWaitMs).isEmpty());
                ++signIns;
                signedIn = true;
            }
            table = (table + 1) % int(e2eTables().size());
            // The fakes write down every sound and window call for the tests that read them;
            // this one reads none, and over an evening the record would be a growth of its own.
            c.audio.log.clear();
            c.wm.calls.clear();
            // A reading each time round the tables, in the lobby as a table left it: a lobby
            // just signed into has not drawn its pictures yet, so it waits for the next stop.
            if (table == 0) {
                ++tableCycles;
                readingDue = true;
            }
            if (readingDue && !signedIn) {
                readingDue = false;
                // The picture cache holds whichever pictures were shown last, up to its bound
                // (10 MB): a table's background or a history page's. What it holds at a reading
                // depends on the last pages seen, not on the length of the evening, so it is
                // emptied first and two readings compare.
                QPixmapCache::clear();
                const QJsonObject reading = memorySample(played);
                memory.append(reading);
                qInfo("soak memory: %s",
                      QJsonDocument(reading).toJson(QJsonDocument::Compact).constData());
                // Counted once every table has been visited twice: the first visits still fill
                // the picture and font caches, which are bounded and not a growth of the
                // evening.
                if (tableCycles >= 2) warmReadings << reading["rss_kib"].toInteger();
            }
        }

        // Every round settled on the server before its record is read.
        QTest::qWait(12 * tickMs);
        const auto record = serverRecord(server, userId);
        QVERIFY(record);
        QJsonArray perTable;
        for (size_t i = 0; i < e2eTables().size(); ++i) {
            const E2eTable& t = e2eTables()[i];
            const Tally& mine = tally[i];
            int acceptedRounds = 0, twice = 0;
            double stake = 0;
            for (const Json& round : (*record)["games"][t.game]) {
                acceptedRounds += round.value("accepted", 0) > 0;
                twice += round.value("accepted", 0) > 1;
                stake += round.value("stake", 0.0);
            }
            // Each round the table showed as taken is one the server took, once, for the same
            // stake; nothing the table gave back is on the server's books.
            if (acceptedRounds != mine.accepted || stake != double(mine.stake))
                problems << QStringLiteral(
                                "%1: the table had %2 rounds (%3 points) taken, the "
                                "server %4 (%5)")
                                .arg(t.name)
                                .arg(mine.accepted)
                                .arg(mine.stake)
                                .arg(acceptedRounds)
                                .arg(stake);
            if (twice)
                problems << QStringLiteral("%1: %2 rounds accepted twice").arg(t.name).arg(twice);
            QJsonObject o{{"table", t.name},
                          {"visits", mine.visits},
                          {"rounds", mine.rounds},
                          {"rounds_with_chips", mine.placedIn},
                          {"accepted", mine.accepted},
                          {"returned", mine.returned},
                          {"stake", double(mine.stake)}};
            for (const auto& [status, p] : mine.phases) {
                if (!p.seconds || (status != 1 && status != 2)) continue;
                o.insert(status == 1 ? "betting" : "spin_and_result",
                         QJsonObject{{"seconds", p.seconds},
                                     {"fps", p.frames / p.seconds},
                                     {"cpu_percent", p.cpu / p.seconds}});
            }
            perTable.append(o);
            qInfo("soak: %s", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
        }
        // The server's own books: the wallet is its start less the stakes plus the wins.
        const double startWallet = (*record)["start_wallet"].get<double>();
        const double wallet = (*record)["wallet"].get<double>();
        const double staked = (*record)["totals"]["stake"].get<double>();
        const double paid = (*record)["totals"]["paid"].get<double>();
        if (std::llround((startWallet - staked + paid) * 100) != std::llround(wallet * 100))
            problems << QStringLiteral("server: %1 - %2 + %3 is not its wallet %4")
                            .arg(startWallet)
                            .arg(staked)
                            .arg(paid)
                            .arg(wallet);
        QTRY_COMPARE_WITH_TIMEOUT(profile.walletText(), serverWallet(), kWaitMs);

        // Between two readings the process may hold some megabytes more or less without
        // anything having grown: over a thousand rounds the lobby was seen at two levels about
        // 8 MB apart, each flat, the higher one for several readings at a time (caches that
        // fill and expire on clocks of their own). So the warm figure is the lowest of the
        // first few readings after the warm-up and the end figure the lowest of the last few:
        // a real growth lifts both.
        constexpr qsizetype kWindow = 5;
        const auto lowest = [&](qsizetype from) {
            const auto first = warmReadings.cbegin() + from;
            const auto last = warmReadings.cbegin() + std::min(from + kWindow, warmReadings.size());
            return first < last ? *std::min_element(first, last) : qint64(0);
        };
        const qint64 warmKib = lowest(0);
        const qint64 endKib = lowest(std::max<qsizetype>(0, warmReadings.size() - kWindow));
        const double growth = warmKib ? 100.0 * double(endKib - warmKib) / double(warmKib) : 0;
        const QJsonObject report{{"rounds", played},
                                 {"tick_ms", tickMs},
                                 {"seed", qint64(seed)},
                                 {"faults", faults},
                                 {"balance_checks", balanceChecks},
                                 {"sign_ins", signIns},
                                 {"rss_warm_kib", warmKib},
                                 {"rss_end_kib", endKib},
                                 {"rss_growth_percent", growth},
                                 {"missed_taps", player.misses.size()},
                                 {"memory", memory},
                                 {"tables", perTable}};
        qInfo("soak: %s", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
        if (const QString path = qEnvironmentVariable("KAVRA_SOAK_REPORT"); !path.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(report).toJson());
        }

        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QVERIFY2(player.misses.isEmpty(), qPrintable(player.misses.join('\n')));
        // The sanitizers keep freed memory aside on purpose; their leak check stands in there.
        if (!underSanitizer() && warmKib)
            QVERIFY2(growth < 5.0, qPrintable(QStringLiteral("RSS grew %1 % (%2 to %3 KiB)")
                                                  .arg(growth)
                                                  .arg(warmKib)
                                                  .arg(endKib)));
    }
};

QTEST_MAIN(TestSoakE2e)
#include "test_soak_e2e.moc"
