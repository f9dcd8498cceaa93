// A session end empties every table for the next player, in virtual time: chips on the table
// and the chosen chip go (nothing is credited: the server never took them), the live
// connection closes, the last tick is forgotten, and a step the controller had put off (the
// wheels' start a second after the last betting tick) never comes. The same hook runs
// whatever ends the session; the player's own logout stands for all of them here.
#include "support/game_effects.h"

#include "app/games/roulette/roulette_last_result_view_model.h"
#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/games/zozerozid/zozerozid_states.h"
#include "app/session/logout.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace kavra;
using namespace kavra::test;

namespace {

struct Table {
    const char* name;
    const char* event;  // the live event of its ticks
    // Registers the game's state objects and returns its controller.
    std::function<RoundController&(TestApp&)> controller;
    // Ten on each of two places with the table's chip of 10.
    std::function<void(TestApp&)> placeTwenty;
    std::function<qint64(TestApp&)> total;
    std::function<int(TestApp&)> chip;
    int chipAtStart;
    const char* wheelStart;  // the controller's signal that starts the wheel
};

template <typename C>
C& made(TestApp& t) {
    return t.ctx().states.get<C>();
}

const std::vector<Table>& tables() {
    static const std::vector<Table> list = {
        {"roulette", "zor_zevar36",
         [](TestApp& t) -> RoundController& {
             registerRouletteStates(t.ctx().states, t.ctx());
             return made<RouletteWheelController>(t);
         },
         [](TestApp& t) {
             auto& c = made<RouletteWheelController>(t);
             c.setBetValue(10);
             c.activeSingleBet(17, 10, t.ctx());
             c.activeSingleBet(20, 10, t.ctx());
         },
         [](TestApp& t) { return made<RouletteWheelController>(t).totalBet(); },
         [](TestApp& t) { return made<RouletteWheelController>(t).selectedChip(); }, 0,
         SIGNAL(wheelStartRequested())},
        {"divi 36", "zor_divi36",
         [](TestApp& t) -> RoundController& { return made<Divi36Controller>(t); },
         [](TestApp& t) {
             auto& c = made<Divi36Controller>(t);
             c.chooseChip(10);
             c.activeSingleBet(17, 10, t.ctx());
             c.activeSingleBet(20, 10, t.ctx());
         },
         [](TestApp& t) { return made<Divi36Controller>(t).totalBet(); },
         [](TestApp& t) { return made<Divi36Controller>(t).selectedChip(); }, 0,
         SIGNAL(wheelStartRequested())},
        {"zevar 36", "zor_zevar36",
         [](TestApp& t) -> RoundController& { return made<Zevar36Controller>(t); },
         [](TestApp& t) {
             auto& c = made<Zevar36Controller>(t);
             c.chooseChip(10);
             c.activeSingleBet(17, 10, t.ctx());
             c.activeSingleBet(20, 10, t.ctx());
         },
         [](TestApp& t) { return made<Zevar36Controller>(t).totalBet(); },
         [](TestApp& t) { return made<Zevar36Controller>(t).selectedChip(); }, 0, nullptr},
        {"zoz erozid", "zor_zozerozid",
         [](TestApp& t) -> RoundController& {
             registerZozErozidStates(t.ctx().states, t.ctx());
             return made<ZozErozidController>(t);
         },
         [](TestApp& t) {
             auto& c = made<ZozErozidController>(t);
             c.setSelectedCoin(10);
             c.activeFunBet(3, 10, t.ctx());
             c.activeFunBet(7, 10, t.ctx());
         },
         [](TestApp& t) { return made<ZozErozidController>(t).totalBet(); },
         [](TestApp& t) { return made<ZozErozidController>(t).selectedCoin(); }, 1, nullptr},
    };
    return list;
}

}  // namespace

class TestSessionReset : public QObject {
    Q_OBJECT
private slots:
    void aSessionEndEmptiesTheTable_data() {
        QTest::addColumn<int>("table");
        for (size_t i = 0; i < tables().size(); ++i) QTest::newRow(tables()[i].name) << int(i);
    }
    void aSessionEndEmptiesTheTable() {
        QFETCH(int, table);
        const Table& g = tables()[size_t(table)];
        TestApp t;
        t.start();
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        profile.setBalance(Wallet::fromPoints(100));
        profile.setUserName(QStringLiteral("DEMO1"));
        RoundController& c = g.controller(t);
        c.connectToServer(t.ctx());
        FakeLiveConnection* live = t.live.last();
        live->push(QStringLiteral("connect"));
        pushTimerTick(t, QString::fromLatin1(g.event), 30, 1);
        g.placeTwenty(t);
        QCOMPARE(g.total(t), qint64(20));
        QCOMPARE(profile.wallet().wholePoints(), qint64(80));
        QVERIFY(g.chip(t) != g.chipAtStart);

        // The last betting second: the wheels are due a moment later.
        pushTimerTick(t, QString::fromLatin1(g.event), 1, 1);
        std::optional<QSignalSpy> started;
        if (g.wheelStart) started.emplace(&c, g.wheelStart);

        Logout::run(t.ctx());
        QCOMPARE(g.total(t), qint64(0));
        QCOMPARE(g.chip(t), g.chipAtStart);
        QCOMPARE(c.timerBetTime(), 0);
        QCOMPARE(c.timerStatus(), 0);
        QVERIFY(!live || live->calls.contains(QStringLiteral("disconnect")));
        QVERIFY(!live || live->handlers.isEmpty() || !live->connected);
        // Nothing was credited back to a balance that is no one's now.
        QCOMPARE(profile.wallet().wholePoints(), qint64(0));
        QCOMPARE(profile.userName(), QString("TEST"));

        t.timers.advance(60000);
        if (started) QCOMPARE(started->count(), 0);
        QCOMPARE(g.total(t), qint64(0));
    }
};

QTEST_MAIN(TestSessionReset)
#include "test_session_reset.moc"
