// A round's end that a table puts off (the chips cleared some seconds after the result) belongs
// to that round: when the next round opens first, it runs there and then, and never takes the
// chips the player places in the new round. The delays are counted in the client's time and the
// rounds in the server's ticks, so a server whose clock runs faster than one tick a second (or
// a short result phase, as the ten-number game's) opens the next round before the delay is up;
// the chips placed then were quietly taken off and never sent. In virtual time, at the server's
// own clock and at four ticks a second.
#include "support/round_tables.h"

#include "app/games/common/bet_entry.h"
#include "app/session/profile_view_model.h"

#include <QTest>

using namespace kavra;
using namespace kavra::test;

class TestRoundEnd : public QObject {
    Q_OBJECT
private slots:
    void chipsOfTheNextRoundAreSent_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("tickMs");
        for (size_t i = 0; i < roundTables().size(); ++i)
            for (int tickMs : {1000, 250})
                QTest::addRow("%s, a tick every %d ms", roundTables()[i].name, tickMs)
                    << int(i) << tickMs;
    }
    void chipsOfTheNextRoundAreSent() {
        QFETCH(int, table);
        QFETCH(int, tickMs);
        const RoundTable& g = roundTables()[size_t(table)];
        TestApp t;
        t.start();
        t.prefs.values.insert(QStringLiteral("token"), QStringLiteral("7"));
        auto& profile = t.ctx().states.get<ProfileViewModel>();
        profile.setBalance(Wallet::fromPoints(100));
        profile.setUserName(QStringLiteral("DEMO1"));
        RoundController& c = g.controller(t);
        c.connectToServer(t.ctx());
        t.live.last()->push(QStringLiteral("connect"));
        answerOpening(t, g);
        const auto tick = [&](int seconds, int status) {
            t.timers.advance(tickMs);
            pushTimerTick(t, QString::fromLatin1(g.event), seconds, status);
            // The server answers the round's result, which also gives the next game's number.
            answerOpening(t, g);
        };

        // A round's result phase, where the table puts off clearing the round.
        for (int s = g.resultFrom; s >= g.resultTo; --s) tick(s, 2);
        // The next round opens; the player's chip goes on at its second tick.
        tick(g.bettingFrom, 1);
        tick(g.bettingFrom - 1, 1);
        g.placeChip(t, g.code);
        QCOMPARE(g.total(t), qint64(kRoundChip));
        for (int s = g.bettingFrom - 2; s >= 1; --s) tick(s, 1);

        // The chip stayed on the table and went to the server with the round's submission.
        QCOMPARE(g.total(t), qint64(kRoundChip));
        QCOMPARE(profile.wallet().wholePoints(), qint64(100 - kRoundChip));
        std::vector<Json> sent;
        for (const FakeApi::Call& call : t.api.calls)
            if (call.method == QLatin1String("POST") &&
                call.url.endsWith(QString::fromLatin1(g.betPath)))
                sent.push_back(call.body);
        QCOMPARE(sent.size(), size_t(1));
        QVERIFY(sent[0].is_object() && sent[0].contains("bets"));
        QCOMPARE(json::dumpCompact(sent[0]["bets"]),
                 json::dumpCompact(games::toJson(games::BetList{{g.code, kRoundChip}})));
    }
};

QTEST_MAIN(TestRoundEnd)
#include "test_round_end.moc"
