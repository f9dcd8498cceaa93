/*
 * Runs the timer channel and its controllers against a fake connection, so no test here needs a
 * server. Controller tests share one path: start a TestApp, build a controller for one owner, call
 * connectToServer, and only then take the newest fake connection, because connecting is what
 * creates it. Events pushed into that connection come out as controller fields, signals and phase
 * table calls, while its call log shows what the controller asked of it. Stale and retry waits
 * pass only when a test advances the application's timers. The remaining tests check the tick
 * decoder and the per-owner option table directly.
 */
#include "support/test_app.h"

#include "app/games/common/round_controller.h"
#include "app/net/timer_tick.h"
#include "game_channels.h"

#include <QTest>

using namespace kavra;
using kavra::test::FakeLiveConnection;
using kavra::test::Game;
using kavra::test::specOf;
using kavra::test::TestApp;

namespace {

// A controller that records what its phase table saw.
class RecordingController final : public RoundController {
public:
    RecordingController(Game owner, AppContext& ctx) : RoundController(specOf(owner), ctx) {}
    QList<QPair<int, int>> table;

protected:
    // Recording at this step shows whether a tick got past decoding: a dropped one leaves no entry
    // here.
    void runPhaseTable(int seconds, int status) override { table << qMakePair(seconds, status); }
};

}  // namespace

// The test tables hold Game values in typed columns, which look the type up by its meta type. The
// macro has to stand at global scope, ahead of the class that uses those columns.
Q_DECLARE_METATYPE(Game)

class TestLiveTimerChannel : public QObject {
    Q_OBJECT
private slots:
    // Rejected rows carry 0 and 0 as fillers, since the two numbers are compared only when a tick
    // was decoded.
    void decoding_data() {
        QTest::addColumn<QString>("payload");  // JSON of the event argument
        QTest::addColumn<bool>("textOk");      // accepted by the owners that take text only
        QTest::addColumn<bool>("objectOk");    // accepted by the owner that also takes objects
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        // The payload is JSON within JSON: the outer quotes make the argument a string, and the
        // escaped quotes belong to the text inside it. After the first parse the value is the text
        // {"timerBetTime": 20, "timerStatus": 1}.
        QTest::newRow("text") << "\"{\\\"timerBetTime\\\": 20, \\\"timerStatus\\\": 1}\"" << true
                              << true << 20 << 1;
        QTest::newRow("extra members ignored")
            << "\"{\\\"timerBetTime\\\":5,\\\"timerStatus\\\":2,\\\"x\\\":[1]}\"" << true << true
            << 5 << 2;
        // Without the outer quotes the argument parses to an object. This is the one row where the
        // two modes disagree.
        QTest::newRow("decoded object")
            << "{\"timerBetTime\": 20, \"timerStatus\": 1}" << false << true << 20 << 1;
        // A fraction is refused, not cut down to 20.
        QTest::newRow("float seconds") << "\"{\\\"timerBetTime\\\": 20.5, \\\"timerStatus\\\": 1}\""
                                       << false << false << 0 << 0;
        QTest::newRow("string seconds")
            << "\"{\\\"timerBetTime\\\": \\\"20\\\", \\\"timerStatus\\\": 1}\"" << false << false
            << 0 << 0;
        QTest::newRow("missing status")
            << "\"{\\\"timerBetTime\\\": 20}\"" << false << false << 0 << 0;
        // The argument is a valid JSON string whose content is not JSON, so the failure comes in
        // the second parse and has to end as an empty result.
        QTest::newRow("not json text") << "\"tick!\"" << false << false << 0 << 0;
        QTest::newRow("json array text") << "\"[20, 1]\"" << false << false << 0 << 0;
        // Here the text inside the string parses to null; in the next row the argument itself is
        // null.
        QTest::newRow("json null text") << "\"null\"" << false << false << 0 << 0;
        QTest::newRow("null") << "null" << false << false << 0 << 0;
        QTest::newRow("number") << "20" << false << false << 0 << 0;
        // 99999999999 is above 2147483647, the largest 32-bit int, so narrowing it unchecked would
        // give some unrelated number of seconds.
        QTest::newRow("too large")
            << "\"{\\\"timerBetTime\\\": 99999999999, \\\"timerStatus\\\": 1}\"" << false << false
            << 0 << 0;
        // Seconds no round can show are dropped like any other bad tick.
        const auto seconds = [](const char* v) {
            // Only the seconds vary; status stays 1, so a refusal in the rows below can come only
            // from the seconds.
            return QStringLiteral("\"{\\\"timerBetTime\\\": %1, \\\"timerStatus\\\": 1}\"")
                .arg(QLatin1String(v));
        };
        QTest::newRow("zero seconds") << seconds("0") << true << true << 0 << 1;
        // The accepted range includes both ends, 0 and 999; 1000 and -1 are the first values
        // outside it.
        QTest::newRow("999 seconds") << seconds("999") << true << true << 999 << 1;
        QTest::newRow("1000 seconds") << seconds("1000") << false << false << 0 << 0;
        QTest::newRow("negative seconds") << seconds("-1") << false << false << 0 << 0;
        // Both int limits fit the type, so it takes the range check to refuse them, not a failed
        // conversion.
        QTest::newRow("int minimum") << seconds("-2147483648") << false << false << 0 << 0;
        QTest::newRow("int maximum") << seconds("2147483647") << false << false << 0 << 0;
        // A tick text nested past the bound, in a member nobody reads, is never built.
        QTest::newRow("text nested 70000 deep")
            << QStringLiteral(
                   "\"{\\\"timerBetTime\\\": 20, \\\"timerStatus\\\": 1, \\\"x\\\": %1%2}\"")
                   .arg(QString(70000, QLatin1Char('[')), QString(70000, QLatin1Char(']')))
            << false << false << 0 << 0;
    }
    void decoding() {
        QFETCH(QString, payload);
        QFETCH(bool, textOk);
        QFETCH(bool, objectOk);
        QFETCH(int, seconds);
        QFETCH(int, status);
        // This parse sees a text payload as one plain string. The 70000 nested brackets are
        // therefore still unparsed when they reach decodeTick.
        const Json value = Json::parse(payload.toStdString());
        const auto text = decodeTick(value, TickPayload::TextOnly);
        const auto any = decodeTick(value, TickPayload::TextOrObject);
        QCOMPARE(text.has_value(), textOk);
        QCOMPARE(any.has_value(), objectOk);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        if (any) QCOMPARE(*any, (TimerTick{seconds, status}));
    }

    // An attempts value of -1 stands for an option that is not set, matching the value_or(-1) in
    // the check.
    void optionTable_data() {
        QTest::addColumn<Game>("owner");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("transports");
        QTest::addColumn<bool>("autoConnectSet");
        QTest::addColumn<int>("attempts");
        QTest::newRow("divi36") << Game::Divi36 << "zor_divi36" << QStringList{"websocket"} << false
                                << -1;
        QTest::newRow("zevar36") << Game::Zevar36 << "zor_zevar36"
                                 << QStringList{"polling", "websocket"} << true << 5;
        // Roulette listens to the same event as zevar36 but with its own options, so the event
        // name alone does not identify an owner.
        QTest::newRow("roulette") << Game::Roulette << "zor_zevar36" << QStringList{"websocket"}
                                  << false << -1;
        QTest::newRow("zoz erozid")
            << Game::ZozErozid << "zor_zozerozid" << QStringList{"websocket"} << false << -1;
    }
    void optionTable() {
        QFETCH(Game, owner);
        QFETCH(QString, event);
        QFETCH(QStringList, transports);
        QFETCH(bool, autoConnectSet);
        QFETCH(int, attempts);
        const TimerChannelSpec& spec = specOf(owner);
        QCOMPARE(spec.event, event);
        QCOMPARE(spec.options.transports, transports);
        QCOMPARE(spec.options.autoConnect.has_value(), autoConnectSet);
        QCOMPARE(spec.options.reconnectionAttempts.value_or(-1), attempts);
        if (autoConnectSet) {
            // A failed QCOMPARE returns from the test, so this line is reached only when
            // autoConnect holds a value.
            QCOMPARE(*spec.options.autoConnect, false);
            QCOMPARE(spec.options.reconnectionDelayMs.value_or(0), 1000);
        }
    }

    void ticksReachTheControllerAndBadOnesAreDropped() {
        TestApp t;
        t.start();
        RecordingController divi(Game::Divi36, t.ctx());
        int notified = 0;
        connect(&divi, &RoundController::changed, [&] { ++notified; });
        divi.connectToServer(t.ctx());
        FakeLiveConnection* c = t.live.last();
        // The handlers are attached before the connect call, so no event of the new connection can
        // arrive unheard.
        QCOMPARE(c->calls,
                 QStringList({"on connect", "on disconnect", "on zor_divi36", "connect"}));
        c->pushText("zor_divi36", "{\"timerBetTime\": 20, \"timerStatus\": 1}");
        QCOMPARE(divi.timerBetTime(), 20);
        QCOMPARE(divi.timerStatus(), 1);
        QCOMPARE(notified, 1);
        // Three bad ticks follow: fractional seconds, an object sent to an owner that takes text
        // only, and an event with no argument at all.
        c->pushText("zor_divi36", "{\"timerBetTime\": 19.5, \"timerStatus\": 1}");
        c->push("zor_divi36", {Json::parse("{\"timerBetTime\": 3, \"timerStatus\": 2}")});
        c->push("zor_divi36", {});
        // The fields keep the last good tick and no change is signalled, so a bad tick is not
        // treated as zero.
        QCOMPARE(divi.timerBetTime(), 20);
        QCOMPARE(notified, 1);
        QCOMPARE(divi.table, (QList<QPair<int, int>>{{20, 1}}));
    }

    void zevarTakesObjectsAndLogsConnectionEvents() {
        TestApp t;
        t.start();
        RecordingController zevar(Game::Zevar36, t.ctx());
        zevar.connectToServer(t.ctx());
        FakeLiveConnection* c = t.live.last();
        // Passing the event name as the message makes a failure say which handler is missing.
        for (const char* e :
             {"connect", "connect_error", "error", "disconnect", "reconnect", "reconnect_attempt"})
            QVERIFY2(c->handlers.contains(e), e);
        c->push("zor_zevar36", {Json::parse("{\"timerBetTime\": 52, \"timerStatus\": 1}")});
        QCOMPARE(zevar.timerBetTime(), 52);
    }

    void eachOpenMakesANewConnection() {
        TestApp t;
        t.start();
        RecordingController roulette(Game::Roulette, t.ctx());
        RecordingController zevar(Game::Zevar36, t.ctx());
        roulette.connectToServer(t.ctx());
        zevar.connectToServer(t.ctx());
        QCOMPARE(t.live.made.size(), size_t(2));
        QVERIFY(t.live.made[0] != t.live.made[1]);
        // The same event reaches both owners' connections.
        t.live.made[0]->pushText("zor_zevar36", "{\"timerBetTime\": 9, \"timerStatus\": 2}");
        t.live.made[1]->pushText("zor_zevar36", "{\"timerBetTime\": 9, \"timerStatus\": 2}");
        QCOMPARE(roulette.timerBetTime(), 9);
        QCOMPARE(zevar.timerBetTime(), 9);
    }

    // The order of the connection calls is part of the expectation. Zoz erozid has no offAll, so
    // its handlers outlive the close, and divi36 is the one owner that stops the background player
    // alone.
    void closingSteps_data() {
        QTest::addColumn<Game>("owner");
        QTest::addColumn<QStringList>("connectionCalls");
        QTest::addColumn<QStringList>("sound");
        const QStringList all{"background: stop", "effects: stop"};
        QTest::newRow("roulette") << Game::Roulette << QStringList{"disconnect", "offAll"} << all;
        QTest::newRow("divi36") << Game::Divi36 << QStringList{"disconnect", "offAll", "disconnect"}
                                << QStringList{"background: stop"};
        QTest::newRow("zevar36") << Game::Zevar36
                                 << QStringList{"disconnect", "offAll", "disconnect"} << all;
        QTest::newRow("zoz erozid") << Game::ZozErozid << QStringList{"disconnect"} << all;
    }
    void closingSteps() {
        QFETCH(Game, owner);
        QFETCH(QStringList, connectionCalls);
        QFETCH(QStringList, sound);
        TestApp t;
        t.start();
        RecordingController controller(owner, t.ctx());
        // Players exist once something has played on them.
        t.ctx().audio.playSpinMusic("assets/sounds/blue_wheel.mp3");
        t.ctx().audio.playSpinMusic("assets/sounds/placechip.mp3");
        controller.connectToServer(t.ctx());
        FakeLiveConnection* c = t.live.last();
        // Both logs are emptied here so that the comparisons see only what closing adds, not the
        // calls made while connecting and playing.
        c->calls.clear();
        t.audio.log.clear();
        controller.disConnectToServer();
        QCOMPARE(c->calls, connectionCalls);
        QCOMPARE(t.audio.log, sound);
    }

    void closingWithoutAConnectionIsHarmless() {
        TestApp t;
        t.start();
        RecordingController roulette(Game::Roulette, t.ctx());
        roulette.disConnectToServer();
        QCOMPARE(t.live.made.size(), size_t(0));
    }

    // A connection the server ends itself is tried again with the client's backoff, within its
    // attempts, until the owner closes it; losses the client retries on its own, and the
    // owner's own close, are left alone.
    void serverDisconnectIsRetried_data() {
        QTest::addColumn<Game>("owner");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("retries");  // connects after the first, over a long wait
        // Divi36 sets no attempt limit, so each of the 12 disconnects in the loop leads to one
        // connect.
        QTest::newRow("divi36, server") << Game::Divi36 << "io server disconnect" << 12;
        // The limit of 5 is used up after five rounds; the other seven add no connect.
        QTest::newRow("zevar36, server: 5 attempts")
            << Game::Zevar36 << "io server disconnect" << 5;
        QTest::newRow("roulette, transport") << Game::Roulette << "transport close" << 0;
        QTest::newRow("zoz, own close") << Game::ZozErozid << "io client disconnect" << 0;
    }
    void serverDisconnectIsRetried() {
        QFETCH(Game, owner);
        QFETCH(QString, reason);
        QFETCH(int, retries);
        TestApp t;
        t.start();
        RecordingController controller(owner, t.ctx());
        controller.connectToServer(t.ctx());
        FakeLiveConnection* c = t.live.last();
        c->push("connect");
        c->calls.clear();
        // No "connect" is pushed inside the loop, so every round counts as another failed attempt
        // in the same series.
        for (int i = 0; i < 12; ++i) {
            c->push("disconnect", {Json(reason.toStdString())});
            // The longest wait the backoff gives (its ceiling and randomisation) has passed.
            t.timers.advance(7500);
        }
        QCOMPARE(int(c->calls.count("connect")), retries);
        // A retry that connects starts the count afresh.
        if (retries > 0) {
            // For zevar36 the five attempts are spent by now, so the retry expected below can
            // happen only if this event resets the count.
            c->push("connect");
            c->calls.clear();
            c->push("disconnect", {Json(reason.toStdString())});
            // The first wait is 1000 ms, stretched by at most half: 1500 ms, and 1 more to be past
            // it.
            t.timers.advance(1000 * 1.5 + 1);
            QCOMPARE(c->calls, QStringList{"connect"});
        }
    }
    void closingStopsAWaitingRetry() {
        TestApp t;
        t.start();
        RecordingController divi(Game::Divi36, t.ctx());
        divi.connectToServer(t.ctx());
        FakeLiveConnection* c = t.live.last();
        c->push("connect");
        c->push("disconnect", {Json("io server disconnect")});
        // The retry is pending as soon as the disconnect arrives, before any time has passed.
        QVERIFY(divi.channel().retryPending());
        divi.disConnectToServer();
        QVERIFY(!divi.channel().retryPending());
        // Clearing after the close leaves only later calls in the log; 10000 ms is more than the
        // 7500 ms taken above as the longest wait.
        c->calls.clear();
        t.timers.advance(10000);
        QVERIFY(!c->calls.contains("connect"));
    }

    // Ticks that stop for two seconds make the table stale (also when none came after opening),
    // the next tick makes it live again, and a closed table is never stale.
    void ticksThatStopMakeTheTableStale() {
        TestApp t;
        t.start();
        RecordingController roulette(Game::Roulette, t.ctx());
        QList<bool> changes;
        connect(&roulette, &RoundController::ticksStaleChanged, [&](bool s) { changes << s; });
        roulette.connectToServer(t.ctx());
        FakeLiveConnection* c = t.live.last();
        const auto tickAt = [&](int s) {
            c->pushText(
                "zor_zevar36",
                QStringLiteral(R"({"timerBetTime": %1, "timerStatus": 1})").arg(s).toStdString());
        };
        // One millisecond short of the limit the table is still live; the next advance of 1 lands
        // exactly on it and turns it stale.
        t.timers.advance(RoundController::kTicksStaleAfterMs - 1);
        QVERIFY(!roulette.ticksStale());
        t.timers.advance(1);
        QVERIFY(roulette.ticksStale());  // nothing since the table opened
        tickAt(30);
        QVERIFY(!roulette.ticksStale());
        for (int s = 29; s > 20; --s) {
            // Nine ticks one second apart cover nine seconds, far beyond the limit, so the table
            // stays live only because each tick starts the wait again.
            t.timers.advance(1000);
            tickAt(s);
        }
        QVERIFY(!roulette.ticksStale());
        t.timers.advance(RoundController::kTicksStaleAfterMs);
        QVERIFY(roulette.ticksStale());
        // Another minute of silence adds no entry to the recorded changes: staleness is signalled
        // when it flips, not repeatedly.
        t.timers.advance(60000);
        tickAt(15);
        QVERIFY(!roulette.ticksStale());
        t.timers.advance(RoundController::kTicksStaleAfterMs);
        // The table is stale at this moment, so closing it has to clear the state and signal that
        // too.
        roulette.disConnectToServer();
        QVERIFY(!roulette.ticksStale());
        t.timers.advance(60000);
        QVERIFY(!roulette.ticksStale());
        // In order: silence after opening, tick 30, silence, tick 15, silence, close.
        QCOMPARE(changes, (QList<bool>{true, false, true, false, true, false}));
    }

    void zozTracksItsConnection() {
        TestApp t;
        t.start();
        RecordingController zoz(Game::ZozErozid, t.ctx());
        zoz.connectToServer(t.ctx());
        // Asking for a connection is not enough; the flag turns true when the "connect" event
        // arrives.
        QVERIFY(!zoz.channel().isConnected());
        t.live.last()->push("connect");
        QVERIFY(zoz.channel().isConnected());
        zoz.disConnectToServer();
        // No "disconnect" event was pushed, so the close itself clears the flag.
        QVERIFY(!zoz.channel().isConnected());
        // Its handlers stay attached to the closed connection.
        QVERIFY(t.live.last()->handlers.contains("zor_zozerozid"));
    }
};

// The generated main runs the private slots as tests and feeds each one from the slot of the same
// name ending in _data, so the two must be renamed together.
QTEST_MAIN(TestLiveTimerChannel)
#include "test_live_timer_channel.moc"
