// A round's end that a table puts off (the chips cleared some seconds after the result) belongs
// to that round: when the next round opens first, it runs there and then, and never takes the
// chips the player places in the new round. The delays are counted in the client's time and the
// rounds in the server's ticks, so a server whose clock runs faster than one tick a second (or
// a short result phase, as the ten-number game's) opens the next round before the delay is up;
// the chips placed then were quietly taken off and never sent. In virtual time, at the server's
// own clock and at four ticks a second.
#include "support/game_effects.h"

#include "app/games/common/bet_entry.h"
#include "app/games/roulette/roulette_states.h"
#include "app/games/roulette/roulette_wheel_controller.h"
#include "app/games/timer36/divi36_controller.h"
#include "app/games/timer36/zevar36_controller.h"
#include "app/games/zozerozid/zozerozid_states.h"
#include "app/session/profile_view_model.h"
#include "app/shell/typed_registry.h"

#include <QTest>
#include <functional>

using namespace kavra;
using namespace kavra::test;

namespace {

constexpr int kChip = 5;

struct Table {
    const char* name;
    const char* event;  // the live event of its ticks
    // Registers the game's state objects and returns its controller.
    std::function<RoundController&(TestApp&)> controller;
    // The 5-point chip on `code`.
    std::function<void(TestApp&, int code)> placeChip;
    std::function<qint64(TestApp&)> total;
    int code;             // where the chip goes
    const char* betPath;  // the endpoint the round's chips are sent to
    // The server's round: betting counts down from `bettingFrom` to 1 (status 1), then the
    // result phase from `resultFrom` to `resultTo` (status 2).
    int bettingFrom;
    int resultFrom;
    int resultTo;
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
         [](TestApp& t, int code) {
             auto& c = made<RouletteWheelController>(t);
             c.setBetValue(kChip);
             c.activeSingleBet(code, kChip, t.ctx());
         },
         [](TestApp& t) { return made<RouletteWheelController>(t).totalBet(); }, 17,
         "funroulet36_bet", 52, 10, 0},
        {"divi 36", "zor_divi36",
         [](TestApp& t) -> RoundController& { return made<Divi36Controller>(t); },
         [](TestApp& t, int code) {
             auto& c = made<Divi36Controller>(t);
             c.chooseChip(kChip);
             c.activeSingleBet(code, kChip, t.ctx());
         },
         [](TestApp& t) { return made<Divi36Controller>(t).totalBet(); }, 17, "divi_36_bet", 40, 8,
         0},
        {"zevar 36", "zor_zevar36",
         [](TestApp& t) -> RoundController& { return made<Zevar36Controller>(t); },
         [](TestApp& t, int code) {
             auto& c = made<Zevar36Controller>(t);
             c.chooseChip(kChip);
             c.activeSingleBet(code, kChip, t.ctx());
         },
         [](TestApp& t) { return made<Zevar36Controller>(t).totalBet(); }, 17, "zevar_36_bet", 52,
         10, 0},
        {"zoz erozid", "zor_zozerozid",
         [](TestApp& t) -> RoundController& {
             registerZozErozidStates(t.ctx().states, t.ctx());
             return made<ZozErozidController>(t);
         },
         [](TestApp& t, int code) {
             auto& c = made<ZozErozidController>(t);
             c.setSelectedCoin(kChip);
             c.activeFunBet(code, kChip, t.ctx());
         },
         [](TestApp& t) { return made<ZozErozidController>(t).totalBet(); }, 5, "zoz_erozid_bet",
         60, 10, 1},
    };
    return list;
}

}  // namespace

class TestRoundEnd : public QObject {
    Q_OBJECT
private slots:
    void chipsOfTheNextRoundAreSent_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("tickMs");
        for (size_t i = 0; i < tables().size(); ++i)
            for (int tickMs : {1000, 250})
                QTest::addRow("%s, a tick every %d ms", tables()[i].name, tickMs)
                    << int(i) << tickMs;
    }
    void chipsOfTheNextRoundAreSent() {
        QFETCH(int, table);
        QFETCH(int, tickMs);
        const Table& g = tables()[size_t(table)];
        TestApp t;
        t.start();
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        profile.setBalance(Wallet::fromPoints(100));
        profile.setUserName(QStringLiteral("DEMO1"));
        RoundController& c = g.controller(t);
        c.connectToServer(t.ctx());
        t.live.last()->push(QStringLiteral("connect"));
        const auto tick = [&](int seconds, int status) {
            t.timers.advance(tickMs);
            pushTimerTick(t, QString::fromLatin1(g.event), seconds, status);
        };

        // A round's result phase, where the table puts off clearing the round.
        for (int s = g.resultFrom; s >= g.resultTo; --s) tick(s, 2);
        // The next round opens; the player's chip goes on at its second tick.
        tick(g.bettingFrom, 1);
        tick(g.bettingFrom - 1, 1);
        g.placeChip(t, g.code);
        QCOMPARE(g.total(t), qint64(kChip));
        for (int s = g.bettingFrom - 2; s >= 1; --s) tick(s, 1);

        // The chip stayed on the table and went to the server with the round's submission.
        QCOMPARE(g.total(t), qint64(kChip));
        QCOMPARE(profile.wallet().wholePoints(), qint64(100 - kChip));
        std::vector<Json> sent;
        for (const FakeApi::Call& call : t.api.calls)
            if (call.method == QLatin1String("POST") &&
                call.url.endsWith(QString::fromLatin1(g.betPath)))
                sent.push_back(call.body);
        QCOMPARE(sent.size(), size_t(1));
        QVERIFY(sent[0].is_object() && sent[0].contains("bets"));
        QCOMPARE(json::dumpCompact(sent[0]["bets"]),
                 json::dumpCompact(games::toJson(games::BetList{{g.code, kChip}})));
    }
};

QTEST_MAIN(TestRoundEnd)
#include "test_round_end.moc"
