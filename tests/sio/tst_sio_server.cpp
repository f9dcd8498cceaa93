// The client against the real npm socket.io server (tests/fixtures/sio/server.js), with fast
// heartbeats (a ping every 300 ms, 600 ms to answer it), so that a client that answers pings
// wrongly or not at all is dropped within the test, with room for a busy machine.
#include "sio_test_support.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>

using namespace siotest;
using sio::Json;

namespace {

const QStringList kWebSocket{"websocket"};
const QStringList kPolling{"polling"};
const QStringList kBoth{"polling", "websocket"};

// The JSON array after "GOT <event> " in a server line.
Json gotArgs(const QString& line) {
    const int start = line.indexOf('[');
    return Json::parse(line.mid(start).toStdString());
}

}  // namespace

Q_DECLARE_METATYPE(QStringList)

class TestSioServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void transports_data();
    void transports();
    void serverEndsConnection_data();
    void serverEndsConnection();
    void serverRestart();
    void heartbeatStops_data();
    void heartbeatStops();
    void disconnectWhileConnected();
    void disconnectWhileReconnecting();
    void reconnectionLimit_data();
    void reconnectionLimit();
    void namespaceRefused();
    void handlerTearsDown_data();
    void handlerTearsDown();
    void deepEvents_data();
    void deepEvents();
};

void TestSioServer::initTestCase() {
    QLoggingCategory::setFilterRules(QStringLiteral("kavra.sio.debug=false"));
    if (qEnvironmentVariableIsEmpty("KAVRA_SOURCE_DIR"))
        QFAIL("KAVRA_SOURCE_DIR is not set; run the test through ctest");
    NodeServer probe;
    const QString error = probe.start();
    if (!error.isEmpty()) QFAIL(qPrintable(error));
}

void TestSioServer::transports_data() {
    QTest::addColumn<QStringList>("transports");
    QTest::addColumn<QString>("serverTransport");  // the session's first transport
    QTest::addColumn<QString>("finalTransport");
    QTest::newRow("websocket only") << kWebSocket << "websocket"
                                    << "websocket";
    QTest::newRow("polling only") << kPolling << "polling"
                                  << "polling";
    QTest::newRow("polling, upgraded") << kBoth << "polling"
                                       << "websocket";
}

// Connect, stay connected across several heartbeats, send and receive in order.
void TestSioServer::transports() {
    QFETCH(QStringList, transports);
    QFETCH(QString, serverTransport);
    QFETCH(QString, finalTransport);
    NodeServer server;
    QCOMPARE(server.start(), QString());
    // Connecting explicitly right after an automatic connect was scheduled opens one session.
    auto options = fastOptions(server.url(), transports);
    options.autoConnect = true;
    sio::Client client(options);
    EventRecorder rec(client, {"tick", "echo"});
    client.connect();
    QVERIFY(rec.waitFor("connect"));
    QVERIFY(client.isConnected());
    QVERIFY(server.waitCount("CONNECT ", 1));
    QCOMPARE(server.linesWith("ENGINE ").first().section(' ', 2), serverTransport);
    if (finalTransport != serverTransport) QVERIFY(server.waitCount("UPGRADE ", 1));
    QVERIFY(waitUntil([&] { return client.transportName() == finalTransport; }));

    // Emits reach the server with their arguments unchanged, and a burst stays in order
    // (polling batches it into POSTs, one at a time, or the server would drop the session).
    Json object = Json::object();
    object["z"] = 1;
    object["a"] = Json::array({"x", nullptr, 2.5});
    const std::vector<Json> payload{Json("{\"timerBetTime\":20}"), object, Json(7)};
    client.emitEvent("echo", payload);
    for (int i = 1; i <= 40; ++i) client.emitEvent("seq", {Json(i)});
    QVERIFY(server.waitCount("GOT echo ", 1));
    SIO_COMPARE_JSON(gotArgs(server.linesWith("GOT echo ").first()), Json(payload));
    QVERIFY(rec.waitFor("echo"));
    SIO_COMPARE_JSON(Json(rec.of("echo").front().args), Json(payload));
    // Larger than the server accepts (maxPayload): refused here, the connection stays.
    client.emitEvent("huge", {Json(std::string(1'000'001, 'x'))});
    QVERIFY(rec.waitFor("error"));
    QVERIFY(server.waitCount("GOT seq ", 40));
    const QStringList seq = server.linesWith("GOT seq ");
    for (int i = 0; i < 40; ++i) SIO_COMPARE_JSON(gotArgs(seq[i]), Json::array({i + 1}));

    // Events arrive in order; a JSON text argument stays text and an object stays an object.
    QVERIFY(server.command("ticks 25"));
    QVERIFY(rec.waitFor("tick", 25));
    const auto ticks = rec.of("tick");
    for (int i = 0; i < 25; ++i) {
        const auto& args = ticks[std::size_t(i)].args;
        QCOMPARE(args.size(), std::size_t(3));
        SIO_COMPARE_JSON(args[0], Json(i + 1));
        QVERIFY(args[1].is_string());
        SIO_COMPARE_JSON(Json::parse(args[1].get<std::string>())["timerBetTime"], Json(i + 1));
        QVERIFY(args[2].is_object());
        SIO_COMPARE_JSON(args[2]["i"], Json(i + 1));
    }

    // Several ping intervals later the session is still the same one: the client answered the
    // server's pings and did not time out on its own.
    QTest::qWait(1200);
    QCOMPARE(rec.count("disconnect"), 0);
    QCOMPARE(server.count("DISCONNECT "), 0);
    QCOMPARE(server.count("ENGINE "), 1);
    QCOMPARE(server.count("GOT huge "), 0);
    QCOMPARE(rec.count("connect"), 1);
}

void TestSioServer::serverEndsConnection_data() {
    QTest::addColumn<QStringList>("transports");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("reconnects");
    QTest::addColumn<QString>("reason");  // empty: not checked
    // "41": the server sent this socket away; reconnecting would defy it.
    QTest::newRow("41 websocket") << kWebSocket << "disconnect" << false << "io server disconnect";
    QTest::newRow("41 polling") << kPolling << "disconnect" << false << "io server disconnect";
    // The server closed or lost the transport: the client comes back by itself.
    QTest::newRow("engine closed, websocket")
        << kWebSocket << "close-engine" << true << "transport close";
    QTest::newRow("engine closed, polling")
        << kPolling << "close-engine" << true << "transport close";
    QTest::newRow("connection dropped, websocket") << kWebSocket << "drop" << true << "";
    QTest::newRow("connection dropped, polling") << kPolling << "drop" << true << "";
    QTest::newRow("connection dropped, upgraded") << kBoth << "drop" << true << "";
}

void TestSioServer::serverEndsConnection() {
    QFETCH(QStringList, transports);
    QFETCH(QString, command);
    QFETCH(bool, reconnects);
    QFETCH(QString, reason);
    NodeServer server;
    QCOMPARE(server.start(), QString());
    sio::Client client(fastOptions(server.url(), transports));
    EventRecorder rec(client, {"tick"});
    client.connect();
    QVERIFY(rec.waitFor("connect"));
    if (transports == kBoth) QVERIFY(server.waitCount("UPGRADE ", 1));

    QVERIFY(server.command(command));
    QVERIFY(rec.waitFor("disconnect"));
    if (!reason.isEmpty()) QCOMPARE(rec.lastText("disconnect"), reason);
    if (!reconnects) {
        QTest::qWait(700);  // several reconnection delays
        QCOMPARE(rec.count("reconnect_attempt"), 0);
        QCOMPARE(server.count("ENGINE "), 1);
        QVERIFY(!client.isConnected());
        return;
    }
    QVERIFY(rec.waitFor("connect", 2));
    QVERIFY(client.isConnected());
    QCOMPARE(rec.count("reconnect"), 1);
    QCOMPARE(rec.names().mid(rec.names().indexOf("disconnect")),
             QStringList({"disconnect", "reconnect_attempt", "reconnect", "connect"}));
    // A new session with its own handshake, not the old sid.
    QCOMPARE(server.count("ENGINE "), 2);
    const QStringList engines = server.linesWith("ENGINE ");
    QVERIFY(engines[0].section(' ', 1, 1) != engines[1].section(' ', 1, 1));
    QVERIFY(server.command("ticks 3"));
    QVERIFY(rec.waitFor("tick", 3));
    QVERIFY(server.command("count"));
    QCOMPARE(server.linesWith("CLIENTS ").last(), QString("CLIENTS 1"));
}

// The server process dies and comes back on the same port.
void TestSioServer::serverRestart() {
    NodeServer server;
    QCOMPARE(server.start(), QString());
    const int port = server.port;
    sio::Client client(fastOptions(server.url(), kBoth));
    EventRecorder rec(client);
    client.connect();
    QVERIFY(rec.waitFor("connect"));
    QVERIFY(server.waitCount("UPGRADE ", 1));

    server.kill();
    QVERIFY(rec.waitFor("disconnect"));
    QVERIFY(rec.waitFor("reconnect_attempt", 3));  // refused while the server is away
    // An emit made during the outage goes out once on the next connection.
    client.emitEvent("during-outage", {Json("hello")});
    QCOMPARE(server.start({}, port), QString());
    QVERIFY(rec.waitFor("connect", 2, 8000));
    QVERIFY(server.waitCount("GOT during-outage ", 1));
    QCOMPARE(rec.count("reconnect"), 1);
    QVERIFY(rec.of("reconnect").front().args.front().get<int>() >= 3);

    // One session only: no attempts running side by side once the server is back.
    QTest::qWait(500);
    QCOMPARE(server.count("ENGINE "), 1);
    QCOMPARE(server.count("GOT during-outage "), 1);
    QVERIFY(server.command("count"));
    QCOMPARE(server.linesWith("CLIENTS ").last(), QString("CLIENTS 1"));
}

void TestSioServer::heartbeatStops_data() {
    QTest::addColumn<QStringList>("transports");
    QTest::newRow("websocket") << kWebSocket;
    QTest::newRow("polling") << kPolling;
}

// The server stops pinging but keeps sending events: the events must not hide the dead heartbeat.
void TestSioServer::heartbeatStops() {
    QFETCH(QStringList, transports);
    NodeServer server;
    QCOMPARE(server.start(), QString());
    sio::Client client(fastOptions(server.url(), transports));
    EventRecorder rec(client, {"tick"});
    client.connect();
    QVERIFY(rec.waitFor("connect"));
    QVERIFY(server.command("stall"));
    QVERIFY(rec.waitFor("disconnect"));
    QCOMPARE(rec.lastText("disconnect"), QString("ping timeout"));
    QVERIFY(rec.count("tick") > 0);
    QVERIFY(rec.waitFor("connect", 2));
    QCOMPARE(server.count("ENGINE "), 2);
}

void TestSioServer::disconnectWhileConnected() {
    NodeServer server;
    QCOMPARE(server.start(), QString());
    sio::Client client(fastOptions(server.url(), kBoth));
    EventRecorder rec(client);
    client.connect();
    QVERIFY(rec.waitFor("connect"));
    QVERIFY(server.waitCount("UPGRADE ", 1));

    client.disconnect();
    // Reported before disconnect() returns, once.
    QCOMPARE(rec.count("disconnect"), 1);
    QCOMPARE(rec.lastText("disconnect"), QString("io client disconnect"));
    QVERIFY(!client.isConnected());
    client.disconnect();
    QVERIFY(server.waitCount("DISCONNECT ", 1));
    QVERIFY(server.linesWith("DISCONNECT ").first().endsWith("client namespace disconnect"));
    QTest::qWait(500);
    QCOMPARE(rec.count("disconnect"), 1);
    QCOMPARE(rec.count("reconnect_attempt"), 0);
    QCOMPARE(server.count("ENGINE "), 1);

    // connect() after disconnect() starts a new session.
    client.connect();
    QVERIFY(rec.waitFor("connect", 2));
    QCOMPARE(server.count("ENGINE "), 2);
}

void TestSioServer::disconnectWhileReconnecting() {
    NodeServer server;
    QCOMPARE(server.start(), QString());
    const int port = server.port;
    sio::Client client(fastOptions(server.url(), kWebSocket));
    EventRecorder rec(client);
    client.connect();
    QVERIFY(rec.waitFor("connect"));
    server.kill();
    QVERIFY(rec.waitFor("reconnect_attempt", 2));

    client.disconnect();
    const int attempts = rec.count("reconnect_attempt");
    QCOMPARE(rec.count("disconnect"), 1);  // the loss only; there was nothing left to disconnect
    QCOMPARE(server.start({}, port), QString());
    QTest::qWait(800);
    QCOMPARE(rec.count("reconnect_attempt"), attempts);
    QCOMPARE(server.count("ENGINE "), 0);
    QCOMPARE(rec.count("connect"), 1);
}

void TestSioServer::reconnectionLimit_data() {
    QTest::addColumn<bool>("connectedFirst");
    QTest::newRow("after a lost connection") << true;
    QTest::newRow("server never reached") << false;
}

// Five attempts, then "reconnect_failed", then silence.
void TestSioServer::reconnectionLimit() {
    QFETCH(bool, connectedFirst);
    NodeServer server;
    QUrl url;
    if (connectedFirst) {
        QCOMPARE(server.start(), QString());
        url = server.url();
    } else {
        QTcpServer unused;  // a port on which nothing listens
        QVERIFY(unused.listen(QHostAddress::LocalHost));
        url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(unused.serverPort()));
    }
    auto options = fastOptions(url, kBoth);
    options.reconnectionAttempts = 5;
    options.reconnectionDelayMs = 50;
    options.reconnectionDelayMaxMs = 100;
    sio::Client client(options);
    EventRecorder rec(client);
    client.connect();
    if (connectedFirst) {
        QVERIFY(rec.waitFor("connect"));
        server.kill();
    }
    QVERIFY(rec.waitFor("reconnect_failed"));
    QTest::qWait(500);
    QCOMPARE(rec.count("reconnect_failed"), 1);
    const auto attempts = rec.of("reconnect_attempt");
    QCOMPARE(attempts.size(), std::size_t(5));
    for (int i = 0; i < 5; ++i)
        SIO_COMPARE_JSON(attempts[std::size_t(i)].args.front(), Json(i + 1));
    QCOMPARE(rec.count("reconnect_error"), 5);
    QCOMPARE(rec.count("connect_error"), connectedFirst ? 5 : 6);
    QCOMPARE(rec.names().last(), QString("reconnect_failed"));
    QVERIFY(!client.isConnected());
}

// The server refuses the namespace: "connect_error" with its message, and no retry.
void TestSioServer::namespaceRefused() {
    NodeServer server;
    QCOMPARE(server.start({"--reject"}), QString());
    sio::Client client(fastOptions(server.url(), kWebSocket));
    EventRecorder rec(client);
    client.connect();
    QVERIFY(rec.waitFor("connect_error"));
    QCOMPARE(rec.lastText("connect_error"), QString("not allowed"));
    QTest::qWait(600);
    QCOMPARE(rec.count("reconnect_attempt"), 0);
    QCOMPARE(rec.count("connect"), 0);
    QCOMPARE(server.count("ENGINE "), 1);
}

void TestSioServer::handlerTearsDown_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("disconnect") << "disconnect";
    QTest::newRow("dispose") << "dispose";
    QTest::newRow("delete the owner") << "delete";
}

// A handler ends the connection, or deletes the object that owns the client, while events are
// still arriving.
void TestSioServer::handlerTearsDown() {
    QFETCH(QString, action);
    NodeServer server;
    QCOMPARE(server.start(), QString());
    auto* owner = new QObject;
    QPointer<sio::Client> client = new sio::Client(fastOptions(server.url(), kBoth), owner);
    int ticks = 0;
    int disconnects = 0;
    client->on("disconnect", [&](const auto&) { ++disconnects; });
    client->on("tick", [&, action](const auto&) {
        ++ticks;
        if (action == "disconnect") client->disconnect();
        if (action == "dispose") client->dispose();
        if (action == "delete") delete owner;
    });
    client->on("tick", [&](const auto&) {
        // A second handler of the same event must not run after a teardown in the first.
        QFAIL("second tick handler ran after the teardown");
    });
    client->connect();
    QVERIFY(waitUntil([&] { return client && client->isConnected(); }));
    QVERIFY(server.command("ticks 5"));
    QVERIFY(waitUntil([&] { return ticks > 0; }));
    QVERIFY(server.waitCount("DISCONNECT ", 1));
    QTest::qWait(300);
    QCOMPARE(ticks, 1);
    QCOMPARE(server.count("ENGINE "), 1);
    if (action == "delete") {
        QVERIFY(!client);
        return;
    }
    QVERIFY(client);
    QVERIFY(!client->isConnected());
    // disconnect() reports to the handlers before dispose() drops them.
    QCOMPARE(disconnects, 1);
    delete owner;
}

void TestSioServer::deepEvents_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("depth");  // of the argument; the packet's array adds one level
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<bool>("refused");  // reported through "error"
    // 70,000 levels are 140 KB of brackets, well under the message cap.
    QTest::newRow("handled, past the bound") << "tick" << 70000 << false << true;
    QTest::newRow("not handled, past the bound") << "other" << 70000 << false << false;
    QTest::newRow("handled, at the bound") << "tick" << sio::kMaxJsonDepth - 1 << true << false;
}

// An event nested too deep to decode safely is refused on its own, one nobody handles is not
// decoded at all; either way the session goes on and the next event arrives.
void TestSioServer::deepEvents() {
    QFETCH(QString, event);
    QFETCH(int, depth);
    QFETCH(bool, delivered);
    QFETCH(bool, refused);
    NodeServer server;
    QCOMPARE(server.start(), QString());
    sio::Client client(fastOptions(server.url(), kWebSocket));
    EventRecorder rec(client, {"tick"});
    client.connect();
    QVERIFY(rec.waitFor("connect"));
    QVERIFY(server.command(QStringLiteral("deep %1 %2").arg(event).arg(depth)));
    QVERIFY(server.command("ticks 1"));
    // The ordinary tick has three arguments; a delivered deep one has one.
    QVERIFY(waitUntil([&] {
        const auto ticks = rec.of("tick");
        return std::any_of(ticks.begin(), ticks.end(),
                           [](const Recorded& r) { return r.args.size() == 3; });
    }));
    const auto ticks = rec.of("tick");
    QCOMPARE(ticks.size(), std::size_t(delivered ? 2 : 1));
    if (delivered) {
        int levels = 0;
        for (const Json* v = &ticks.front().args.at(0); v->is_array(); v = &v->front()) {
            ++levels;
            if (v->empty()) break;
        }
        QCOMPARE(levels, depth);
    }
    QCOMPARE(rec.count("error") > 0, refused);
    QCOMPARE(rec.count("disconnect"), 0);
    QCOMPARE(server.count("ENGINE "), 1);
}

QTEST_GUILESS_MAIN(TestSioServer)
#include "tst_sio_server.moc"
