// The REST rate is the client's own, whatever the live server sends. A table asks the REST server
// for its round's result and the player's balance at given ticks; a live server that repeats
// those ticks, or starts its countdown over thousands of times a second, once made a client send
// nearly two hundred requests a second. Now each of those steps asks once a round, a round starts
// no faster than a round can, and ticks past what a round allows are dropped and counted; a round
// whose ticks all come in one instant still plays. In virtual time, with a scripted REST server.
#include "support/round_tables.h"

#include "app/games/common/round_pace.h"
#include "app/session/profile_view_model.h"

#include <QRegularExpression>
#include <QTest>
#include <optional>

using namespace kavra;
using namespace kavra::test;
using games::RoundPace;

namespace {

constexpr int kFlood = 5000;

// A table with the REST server's side of its round.
struct Table : RoundTable {
    const char* betAccepted;  // the server's answer that takes the round's chips
    TickPair result;          // where the round's result is asked for
    // Where the balance is fetched at a tick of its own; without one it is fetched once the
    // result's answer has been announced.
    std::optional<TickPair> settle;
};

const std::vector<Table>& tables() {
    const auto& g = roundTables();
    static const std::vector<Table> list = {
        {g[0], R"({"success":true})", roulette::kTicks.result, std::nullopt},
        {g[1], R"({"success":true})", Timer36Variant::divi36().ticks.result, std::nullopt},
        {g[2], R"({"success":true})", Timer36Variant::zevar36().ticks.result, std::nullopt},
        {g[3], R"({"status":200,"message":"ok"})", ZozErozidPhaseTicks{}.result,
         ZozErozidPhaseTicks{}.settle},
    };
    return list;
}

// A table opened by a signed-in player, its live channel connected.
struct Open {
    explicit Open(const Table& table) : g(table) {
        t.start();
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        profile.setBalance(Wallet::fromPoints(100));
        profile.setUserName(QStringLiteral("DEMO1"));
        c = &g.controller(t);
        c->connectToServer(t.ctx());
        t.live.last()->push(QStringLiteral("connect"));
        answerOpening(t, g);
    }
    void tick(int seconds, int status) {
        pushTimerTick(t, QString::fromLatin1(g.event), seconds, status);
    }
    void tick(TickPair at) { tick(at.seconds, at.status); }
    // The calls still waiting for an answer whose address holds `fragment`.
    int pending(const char* fragment) const {
        int n = 0;
        for (const FakeApi::Call& call : t.api.calls)
            n += call.url.contains(QLatin1String(fragment));
        return n;
    }

    const Table& g;
    TestApp t;
    RoundController* c = nullptr;
};

void addTables() {
    QTest::addColumn<int>("table");
    for (size_t i = 0; i < tables().size(); ++i) QTest::newRow(tables()[i].name) << int(i);
}

const QRegularExpression kDropLine(QStringLiteral("ticks faster than a round allows"));

}  // namespace

class TestRoundPace : public QObject {
    Q_OBJECT
private slots:
    // The result tick five thousand times in an instant: one request for the result, and one
    // refresh of the balance. What the window could not take is dropped, counted and written
    // down once.
    void aRepeatedTickAsksOnce_data() { addTables(); }
    void aRepeatedTickAsksOnce() {
        QFETCH(int, table);
        Open o(tables()[size_t(table)]);
        const Table& g = o.g;
        QTest::failOnWarning(kDropLine);
        // The result phase at the server's pace, up to the result tick.
        for (int s = g.resultFrom; s > g.result.seconds; --s) {
            o.tick(s, 2);
            o.t.timers.advance(1000);
        }
        QTest::ignoreMessage(QtWarningMsg, kDropLine);
        for (int i = 0; i < kFlood; ++i) o.tick(g.result);
        QCOMPARE(o.pending(g.resultPath), 1);
        QCOMPARE(o.c->droppedTicks(), qint64(kFlood - RoundPace::kTicksPerWindow));
        o.t.api.replyTo(QString::fromLatin1(g.resultPath), Json::parse(g.resultAnswer));
        o.t.timers.advance(RoundPace::kReportEveryMs);
        if (g.settle) {
            QTest::ignoreMessage(QtWarningMsg, kDropLine);
            for (int i = 0; i < kFlood; ++i) o.tick(*g.settle);
        }
        QCOMPARE(o.pending(g.resultPath), 0);
        QCOMPARE(o.pending("profile/"), 1);
    }

    // Two whole rounds whose ticks all come in one instant, with a chip placed at the first:
    // each round sends its chip once and asks for its result once, and nothing is dropped.
    void aWholeRoundAtOnceStillPlays_data() { addTables(); }
    void aWholeRoundAtOnceStillPlays() {
        QFETCH(int, table);
        Open o(tables()[size_t(table)]);
        const Table& g = o.g;
        int betsSent = 0;
        int resultsAsked = 0;
        // The server takes the chips as soon as they come, and answers a result at once.
        const auto tick = [&](int seconds, int status) {
            o.tick(seconds, status);
            while (o.pending(g.betPath) > 0) {
                ++betsSent;
                o.t.api.replyTo(QString::fromLatin1(g.betPath), Json::parse(g.betAccepted));
            }
            while (o.pending(g.resultPath) > 0) {
                ++resultsAsked;
                o.t.api.replyTo(QString::fromLatin1(g.resultPath), Json::parse(g.resultAnswer));
            }
        };
        for (int round = 1; round <= 2; ++round) {
            tick(g.bettingFrom, 1);
            g.placeChip(o.t, g.code);
            for (int s = g.bettingFrom - 1; s >= 1; --s) tick(s, 1);
            for (int s = g.resultFrom; s >= g.resultTo; --s) tick(s, 2);
            QCOMPARE(betsSent, round);
            QCOMPARE(resultsAsked, round);
        }
        QCOMPARE(o.c->droppedTicks(), qint64(0));
    }

    // A server that starts its countdown over as fast as it can send (the result tick, then one
    // from the betting phase before it, over and over): a burst of rounds at once, then two a
    // second, each asking for its result once; the rest of the ticks are dropped.
    void roundsStartNoFasterThanARoundCan_data() { addTables(); }
    void roundsStartNoFasterThanARoundCan() {
        QFETCH(int, table);
        Open o(tables()[size_t(table)]);
        const Table& g = o.g;
        QTest::ignoreMessage(QtWarningMsg, kDropLine);
        const auto flood = [&](int pairs) {
            for (int i = 0; i < pairs; ++i) {
                o.tick(g.result);
                o.tick(1, 1);
            }
        };
        flood(kFlood);
        // The round joined, and the starts that may come at once.
        QCOMPARE(o.pending(g.resultPath), 1 + RoundPace::kRoundStartBurst);
        constexpr int kSeconds = 5;
        constexpr int kStepMs = 100;
        for (int ms = kStepMs; ms <= kSeconds * 1000; ms += kStepMs) {
            o.t.timers.advance(kStepMs);
            flood(kFlood / 50);
        }
        const int asked = o.pending(g.resultPath);
        QVERIFY2(asked > 1 + RoundPace::kRoundStartBurst, "the rounds went on");
        QVERIFY2(asked <= 1 + RoundPace::kRoundStartBurst +
                              kSeconds * 1000 / RoundPace::kShortestRoundMs,
                 qPrintable(QString::number(asked)));
        QVERIFY(o.c->droppedTicks() > qint64(kFlood));
    }
};

QTEST_MAIN(TestRoundPace)
#include "test_round_pace.moc"
