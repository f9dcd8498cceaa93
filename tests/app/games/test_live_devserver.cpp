// The live timer channel against the real demo server: ticks arrive, decode into the
// controllers' fields in the order the phase tables rely on, and keep arriving across a restart
// of the server.
#include "support/devserver_process.h"
#include "support/real_client.h"
#include "support/test_app.h"

#include "app/games/common/round_controller.h"
#include "game_channels.h"

#include <QTest>
#include <memory>

using namespace kavra;
using kavra::test::DevServer;
using kavra::test::Game;
using kavra::test::specOf;
using kavra::test::TestApp;

namespace {

class TickLog final : public RoundController {
public:
    TickLog(Game owner, AppContext& ctx) : RoundController(specOf(owner), ctx) {}
    QList<QPair<int, int>> ticks;

protected:
    void runPhaseTable(int seconds, int status) override { ticks << qMakePair(seconds, status); }
};

// The ticks of one whole round, from the first tick of status 1 to the last of status 2.
QList<QPair<int, int>> oneRound(const QList<QPair<int, int>>& ticks, int firstSeconds) {
    const int start = ticks.indexOf(qMakePair(firstSeconds, 1));
    if (start < 0) return {};
    const int next = ticks.indexOf(qMakePair(firstSeconds, 1), start + 1);
    if (next < 0) return {};
    return ticks.mid(start, next - start);
}

// The demo server on a fast clock, and an application whose live channels reach it.
struct LiveWorld {
    DevServer server;
    std::unique_ptr<TestApp> app;
    std::unique_ptr<SioChannelFactory> live;

    bool start(int tickMs, const QStringList& serverOptions = {}) {
        server.extraArguments = serverOptions;
        if (!server.start(tickMs)) return false;
        Settings settings;
        settings.liveUrl = server.baseUrl();
        app = std::make_unique<TestApp>(QSize(1280, 720), settings);
        live = std::make_unique<SioChannelFactory>(QUrl(server.baseUrl()));
        app->app->setServers(&app->api, live.get());
        app->start();
        return true;
    }
};

// A request to the demo server's test switches; nothing when it fails.
std::optional<Json> faults(const DevServer& server, const Json& body) {
    return kavra::test::serverAnswer(server.baseUrl() + QStringLiteral("/__test/faults"), body);
}

QList<QPair<int, int>> countdown(int from, int to, int status) {
    QList<QPair<int, int>> out;
    for (int s = from; s >= to; --s) out << qMakePair(s, status);
    return out;
}

}  // namespace

class TestLiveDevServer : public QObject {
    Q_OBJECT
private slots:
    void ticksOfEveryGameArriveInOrderAndSurviveARestart() {
        LiveWorld world;
        QVERIFY2(world.start(15), qPrintable(world.server.error()));
        DevServer& server = world.server;
        TestApp& t = *world.app;

        TickLog divi(Game::Divi36, t.ctx());
        TickLog zevar(Game::Zevar36, t.ctx());
        TickLog zoz(Game::ZozErozid, t.ctx());
        for (TickLog* c : {&divi, &zevar, &zoz}) c->connectToServer(t.ctx());

        // Two whole Zevar rounds (52+11 ticks each at 15 ms) take about 2 s.
        QTRY_VERIFY_WITH_TIMEOUT(!oneRound(zevar.ticks, 52).isEmpty(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!oneRound(divi.ticks, 40).isEmpty(), 15000);
        QCOMPARE(oneRound(divi.ticks, 40), countdown(40, 1, 1) + countdown(8, 0, 2));
        QCOMPARE(oneRound(zevar.ticks, 52), countdown(52, 1, 1) + countdown(10, 0, 2));
        QTRY_VERIFY_WITH_TIMEOUT(zoz.channel().isConnected(), 5000);
        QVERIFY(zoz.ticks.contains(qMakePair(5, 1)));
        QCOMPARE(divi.timerStatus() == 1 || divi.timerStatus() == 2, true);

        // The server goes away and comes back on the same port: the clients reconnect by
        // themselves and ticks flow again.
        QVERIFY2(server.restart(), qPrintable(server.error()));
        const int before = divi.ticks.size();
        const int zevarBefore = zevar.ticks.size();
        QTRY_VERIFY_WITH_TIMEOUT(divi.ticks.size() > before + 20, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(zevar.ticks.size() > zevarBefore + 20, 20000);

        for (TickLog* c : {&divi, &zevar, &zoz}) c->disConnectToServer();
        const int after = divi.ticks.size();
        QTest::qWait(200);
        QCOMPARE(divi.ticks.size(), after);
    }

    // The server stops its ticks and keeps the connections: every table turns stale, and live
    // again when they return. Then it ends every connection itself: each table connects again
    // (the Socket.IO client alone would not), and its ticks flow.
    void aStalledOrClosingServerIsSeenAndRejoined() {
        LiveWorld world;
        QVERIFY2(world.start(50, {QStringLiteral("--test-control")}),
                 qPrintable(world.server.error()));
        const DevServer& server = world.server;
        TestApp& t = *world.app;
        TickLog divi(Game::Divi36, t.ctx());
        TickLog zevar(Game::Zevar36, t.ctx());
        TickLog zoz(Game::ZozErozid, t.ctx());
        const std::vector<TickLog*> tables{&divi, &zevar, &zoz};
        for (TickLog* c : tables) c->connectToServer(t.ctx());
        const auto allTicking = [&](int waitMs) {
            std::vector<qsizetype> before;
            for (TickLog* c : tables) before.push_back(c->ticks.size());
            return QTest::qWaitFor(
                [&] {
                    for (size_t i = 0; i < tables.size(); ++i)
                        if (tables[i]->ticks.size() < before[i] + 3) return false;
                    return true;
                },
                waitMs);
        };
        QVERIFY(allTicking(10000));

        QVERIFY(faults(server, Json::parse(R"({"tick_stall": {"seconds": 600}})")));
        QTest::qWait(300);  // a tick already on its way lands first
        t.timers.advance(RoundController::kTicksStaleAfterMs);
        for (TickLog* c : tables) QVERIFY(c->ticksStale());
        QVERIFY(faults(server, Json::parse(R"({"tick_stall": null})")));
        QVERIFY(QTest::qWaitFor(
            [&] { return !divi.ticksStale() && !zevar.ticksStale() && !zoz.ticksStale(); }, 5000));

        QVERIFY(faults(server, Json::parse(R"({"live_kick": true})")));
        QVERIFY(QTest::qWaitFor([&] { return divi.channel().retryPending(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return zevar.channel().retryPending(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return zoz.channel().retryPending(); }, 5000));
        QVERIFY(!zoz.channel().isConnected());
        t.timers.advance(2000);  // the first retry's longest wait
        QVERIFY(allTicking(10000));
        QVERIFY(zoz.channel().isConnected());
        for (TickLog* c : tables) c->disConnectToServer();
    }
};

QTEST_MAIN(TestLiveDevServer)
#include "test_live_devserver.moc"
