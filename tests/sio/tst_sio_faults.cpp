// Faults the real server will not produce on demand, from small scripted servers on loopback:
// a websocket server that sends chosen frames, and an HTTP server that speaks just enough
// Engine.IO polling to fail in chosen ways.
#include "sio/polling_transport.h"
#include "sio_test_support.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace siotest;
using sio::Json;

namespace {

// Engine.IO open packet: the type digit 0, then the handshake as JSON. With offerWebSocket the
// list becomes ["websocket"], otherwise it is empty and the client has nothing to upgrade to. The
// fakes send no pings, so the two ping times, in milliseconds, must be long enough for the
// client's heartbeat not to expire in the middle of a test row.
QByteArray openPacket(const QString& sid, bool offerWebSocket = false) {
    return QStringLiteral(
               R"(0{"sid":"%1","upgrades":[%2],"pingInterval":5000,"pingTimeout":5000,"maxPayload":100000})")
        .arg(sid, offerWebSocket ? QStringLiteral("\"websocket\"") : QString())
        .toUtf8();
}

// A websocket Engine.IO server: opens every session, answers the namespace CONNECT, and on the
// first session only sends the script's frames after that.
class WebSocketFake : public QObject {
public:
    explicit WebSocketFake(const std::optional<QSslConfiguration>& tls = std::nullopt)
        : m_server(QStringLiteral("fake"),
                   tls ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode) {
        if (tls) m_server.setSslConfiguration(*tls);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* ws = m_server.nextPendingConnection()) {
                // The socket belongs to m_server until it is reparented; from here on it lives as
                // long as the fake.
                ws->setParent(this);
                // Captured by value below, so a late message is still matched to its own session,
                // even after a reconnect has raised the counter.
                const int session = ++sessions;
                // The server speaks first in Engine.IO: the client sends its CONNECT after this
                // packet. The sids are "ws1", "ws2" and so on.
                ws->sendTextMessage(
                    QString::fromUtf8(openPacket(QStringLiteral("ws%1").arg(session))));
                connect(ws, &QWebSocket::textMessageReceived, this,
                        [this, ws, session](const QString& text) {
                            received << text;
                            // Exact match: a CONNECT without auth data. One with a payload, such
                            // as 40{"token":"x"}, would get no reply here.
                            if (text == "40") onConnect(ws, session);
                        });
            }
        });
    }
    // No port is given, so the system picks a free one. Call this before url(), which reads the
    // port.
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    // The scheme is http or https, not ws or wss: the client is given a server URL of the same
    // form for either transport.
    QUrl url() const {
        QUrl url;
        url.setScheme(m_server.secureMode() == QWebSocketServer::SecureMode
                          ? QStringLiteral("https")
                          : QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(m_server.serverPort());
        return url;
    }

    // The answer to the first session's CONNECT. A row can replace it with a 44 packet to refuse
    // the namespace.
    QString connectReply = R"(40{"sid":"n1"})";
    QStringList script;  // "@binary": a binary frame; "@big": a text frame of 2000 bytes
    // Counts completed websocket handshakes; a connection that fails in TLS does not reach this
    // counter.
    int sessions = 0;
    QStringList received;

private:
    // Later sessions get a plain acceptance and no script, so a client that reconnects after a
    // fault finds a healthy server. On the first session the frames follow the reply at once,
    // without waiting for the client.
    void onConnect(QWebSocket* ws, int session) {
        if (session > 1) {
            ws->sendTextMessage(R"(40{"sid":"n2"})");
            return;
        }
        ws->sendTextMessage(connectReply);
        for (const auto& frame : script) {
            if (frame == "@binary")
                ws->sendBinaryMessage(QByteArray("\x01\x02\x03"));
            else if (frame == "@big")
                ws->sendTextMessage("42[\"e\",\"" + QString(2000, 'x') + "\"]");
            else
                ws->sendTextMessage(frame);
        }
    }
    QWebSocketServer m_server;
};

// A plain HTTP/1.1 server that hands each request to `handler`, which may answer at once or
// keep the socket and answer later.
class HttpFake : public QObject {
public:
    struct Request {
        // Not owned by the request. A handler that answers later must cope with the socket having
        // gone, as PollingFake does with QPointer.
        QTcpSocket* socket;
        QByteArray method;
        QUrlQuery query;
        QByteArray body;
    };

    HttpFake() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }

    // Does nothing for a null or disconnected socket, so a late answer to a client that has left
    // is harmless. Content-Length marks the end of the body, which lets the connection stay open
    // for the next request.
    static void respond(QTcpSocket* s, int status, const QByteArray& body) {
        if (!s || s->state() != QAbstractSocket::ConnectedState) return;
        s->write("HTTP/1.1 " + QByteArray::number(status) +
                 (status == 200 ? " OK" : " Bad Request") +
                 "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    // May stay empty: requests are then read and dropped without an answer, which is how the
    // time-out test gets a silent server.
    std::function<void(const Request&)> handler;

private:
    // TCP delivers a request in arbitrary pieces, so bytes collect per socket until the head and
    // the body are complete. The loop then handles further requests already in the buffer.
    void read(QTcpSocket* s) {
        // A reference into the hash, still used after handler() returns. A handler must therefore
        // not run an event loop, where another socket's first read could insert an entry and move
        // this one.
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        while (true) {
            const int end = buffer.indexOf("\r\n\r\n");
            if (end < 0) return;
            const QList<QByteArray> head = buffer.left(end).split('\n');
            qsizetype length = 0;
            // Header names are case-insensitive, and 15 is the length of "content-length:".
            // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes. Without this
            // header, as in a GET, the body length stays 0.
            for (const auto& h : head)
                if (h.toLower().startsWith("content-length:")) length = h.mid(15).trimmed().toInt();
            // 4 is the blank line that ends the head. For a POST with body "40" the buffer must
            // hold end + 4 + 2 bytes; until then the next readyRead continues.
            if (buffer.size() < end + 4 + length) return;
            const QList<QByteArray> line = head.first().trimmed().split(' ');
            Request req{s, line.value(0), QUrlQuery(QUrl(QString::fromUtf8(line.value(1))).query()),
                        buffer.mid(end + 4, length)};
            // req holds its own copy of the body, so the bytes can go before the handler runs;
            // what remains is the start of the next request.
            buffer.remove(0, end + 4 + length);
            if (handler) handler(req);
        }
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// Engine.IO polling on top of HttpFake. Sessions are "s1", "s2", ...; `mode` spoils session s1.
class PollingFake : public HttpFake {
public:
    PollingFake() {
        handler = [this](const Request& r) { handle(r); };
    }
    // Empty means a well-behaved polling server. Set it before the client connects, because the
    // first handshake already depends on it.
    QString mode;
    int handshakes = 0;
    int staleRequests = 0;  // requests for session s1 after session s2 began

private:
    // A request without a sid opens a session, a POST queues replies in m_outbox, and a GET with a
    // sid is a long poll, parked in m_held until there is something to send. The order of the
    // checks matters: websocket requests are turned away first, so they do not count as
    // handshakes.
    void handle(const Request& r) {
        const QString sid = r.query.queryItemValue("sid");
        if (r.query.queryItemValue("transport") == "websocket") {
            // No websocket here: "websocket refused" and "probe refused" rows end up in this.
            respond(r.socket, 400, R"({"code":3,"message":"Bad request"})");
            return;
        }
        if (sid.isEmpty()) {
            ++handshakes;
            // A Socket.IO CONNECT reply where the open packet belongs. The handshake is still
            // counted, so the client's next try becomes session "s2" and succeeds.
            if (handshakes == 1 && mode == "no open packet") {
                respond(r.socket, 200, R"(40{"sid":"x"})");
                return;
            }
            const QString session = QStringLiteral("s%1").arg(handshakes);
            // The prefix "b" marks a base64 binary record in Engine.IO polling. Queued before the
            // client has sent anything, it goes out with the first poll, alone or ahead of the
            // CONNECT reply.
            if (handshakes == 1 && mode == "binary record") m_outbox[session] << "bAQID";
            // Offering the upgrade makes the client probe with a websocket request, which the
            // branch at the top answers with 400.
            respond(r.socket, 200, openPacket(session, mode == "probe refused"));
            return;
        }
        if (sid == "s1" && handshakes > 1) ++staleRequests;
        const bool spoilt = sid == "s1";
        // Placed before the POST branch, so polls and POSTs of s1 fail alike.
        if (spoilt && mode == "unknown sid") {
            respond(r.socket, 400, R"({"code":1,"message":"Session ID unknown"})");
            return;
        }
        if (r.method == "POST") {
            // Packets in one polling body are separated by the byte 0x1e. Packets other than a
            // bare "40" are accepted and ignored.
            for (const auto& packet : r.body.split('\x1e'))
                if (packet == "40")
                    m_outbox[sid] << QStringLiteral(R"(40{"sid":"n-%1"})").arg(sid).toUtf8();
            // The POST gets its own answer first; flush() then releases the waiting poll, which is
            // a different request. For s1 the poll receives 40{"sid":"n-s1"}.
            respond(r.socket, 200, "ok");
            flush(sid);
            return;
        }
        // Reached by polls alone, since POSTs have returned above. No packet type is called "z",
        // hence the log text the row expects.
        if (spoilt && mode == "malformed payload") {
            respond(r.socket, 200, "zzz");
            return;
        }
        if (spoilt && mode == "oversized body") {
            // The body starts like a noop packet, type 6, so its 5000 bytes and not its content
            // must cause the refusal.
            respond(r.socket, 200, QByteArray(5000, '6'));
            return;
        }
        m_held[sid] = r.socket;
        flush(sid);
    }
    // Called from both sides: when a poll arrives and when packets are queued. Whichever comes
    // second sends the answer. With nothing queued the poll stays open; take() empties the queue
    // so that each packet goes out once.
    void flush(const QString& sid) {
        QPointer<QTcpSocket> s = m_held.value(sid);
        if (!s || m_outbox.value(sid).isEmpty()) return;
        m_held.remove(sid);
        respond(s, 200, m_outbox.take(sid).join('\x1e'));
    }
    // QPointer turns null if the socket is deleted while its poll is parked.
    QHash<QString, QPointer<QTcpSocket>> m_held;
    QHash<QString, QList<QByteArray>> m_outbox;
};

// Records what a transport reports.
struct TransportProbe : sio::TransportListener {
    void onTransportOpen(sio::Transport*) override {}
    void onTransportPacket(sio::Transport*, const sio::engine::Packet&) override {}
    void onTransportDrain(sio::Transport*) override {}
    void onTransportPaused(sio::Transport*) override {}
    void onTransportClose(sio::Transport*, const QString& reason, const QString& detail) override {
        // Gives, for example, "transport error: request timed out", so one comparison covers both
        // reason and detail.
        closes << reason + ": " + detail;
    }
    QStringList closes;
};

}  // namespace

class TestSioFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("kavra.sio.debug=false"));
    }
    void websocketFrames_data();
    void websocketFrames();
    void pollingFaults_data();
    void pollingFaults();
    void websocketHandshakeRefused();
    void tlsVerification_data();
    void tlsVerification();
    void pollTimeoutIsNotOwnAbort_data();
    void pollTimeoutIsNotOwnAbort();
};

void TestSioFaults::websocketFrames_data() {
    QTest::addColumn<QString>("connectReply");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("reason");  // "disconnect" reason; "" none; "*" any
    QTest::addColumn<bool>("reconnects");
    QTest::addColumn<QString>("log");
    const QString ok = R"(40{"sid":"n1"})";
    QTest::newRow("unknown engine packet type")
        << ok << QStringList{"9oops"} << "parse error" << true << "unknown Engine.IO packet type";
    QTest::newRow("unknown socket.io packet type")
        << ok << QStringList{R"(48["e"])"} << "parse error" << true
        << "unknown Socket.IO packet type";
    QTest::newRow("malformed JSON")
        << ok << QStringList{R"(42["e",)"} << "parse error" << true << "payload is not valid JSON";
    QTest::newRow("close packet") << ok << QStringList{"1"} << "transport close" << true
                                  << "server closed the session";
    // 1009 is the websocket close code for a message that is too big. The disconnect reason itself
    // is left open with "*".
    QTest::newRow("oversized message") << ok << QStringList{"@big"} << "*" << true << "1009";
    QTest::newRow("server disconnect")
        << ok << QStringList{"41"} << "io server disconnect" << false << "io server disconnect";
    // An empty reason together with an empty script selects the connect_error branch of the test.
    QTest::newRow("refused namespace")
        << R"(44{"message":"nope"})" << QStringList{} << "" << false << "nope";
    // Refused without ending the session: the event after them still arrives.
    QTest::newRow("binary and noop tolerated")
        << ok
        << QStringList{"6", R"(451-["e",{"_placeholder":true,"num":0}])", "@binary", "bAQID",
                       R"(42["after"])"}
        << "" << false << "binary Socket.IO packets are not supported";
}

void TestSioFaults::websocketFrames() {
    QFETCH(QString, connectReply);
    QFETCH(QStringList, script);
    QFETCH(QString, reason);
    QFETCH(bool, reconnects);
    QFETCH(QString, log);
    LogCapture logs;
    // Declared before the client, so the client is destroyed first, while its server still exists.
    WebSocketFake fake;
    fake.connectReply = connectReply;
    fake.script = script;
    QVERIFY(fake.listen());
    auto options = fastOptions(fake.url(), {"websocket"});
    options.maxIncomingBytes = 1024;
    sio::Client client(options);
    EventRecorder rec(client, {"after"});
    client.connect();

    if (reason.isEmpty() && !reconnects && script.isEmpty()) {
        QVERIFY(rec.waitFor("connect_error"));
        QCOMPARE(rec.lastText("connect_error"), QString("nope"));
    } else if (reason.isEmpty()) {
        // "after" is the last frame of the script, so its arrival shows that the frames before it
        // did not end the session.
        QVERIFY(rec.waitFor("after"));
        QVERIFY(client.isConnected());
        // The refused binary frames together produce one "error" event, not one each.
        QCOMPARE(rec.count("error"), 1);
    } else {
        QVERIFY(rec.waitFor("disconnect"));
        if (reason != "*") QCOMPARE(rec.lastText("disconnect"), reason);
    }
    QVERIFY2(logs.contains(log), qPrintable(logs.messages.join('\n')));
    if (reconnects) {
        // The first "connect" came before the scripted fault, so the second is the recovery.
        // Exactly two sessions means one loss led to one new session.
        QVERIFY(rec.waitFor("connect", 2));
        QCOMPARE(fake.sessions, 2);
    } else {
        QTest::qWait(400);  // several reconnection delays
        QCOMPARE(fake.sessions, 1);
        QCOMPARE(rec.count("reconnect_attempt"), 0);
    }
    // The refused namespace was never connected and the tolerated frames ended nothing, so both
    // expect no "disconnect".
    QCOMPARE(rec.count("disconnect"), reason.isEmpty() ? 0 : 1);
}

void TestSioFaults::pollingFaults_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("transports");
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("handshakes");  // sessions until connected
    const QStringList polling{"polling"};
    QTest::newRow("unknown sid") << "unknown sid" << polling << "Session ID unknown" << 2;
    QTest::newRow("malformed payload")
        << "malformed payload" << polling << "unknown Engine.IO packet type" << 2;
    QTest::newRow("oversized body") << "oversized body" << polling << "more than 1024 bytes" << 2;
    QTest::newRow("no open packet")
        << "no open packet" << polling << "expected an open packet" << 2;
    QTest::newRow("binary record tolerated")
        << "binary record" << polling << "binary Engine.IO packets are not supported" << 1;
    // Polling comes first in the list, so the session starts there and websocket is tried as an
    // upgrade.
    QTest::newRow("websocket probe refused: stays on polling")
        << "probe refused" << QStringList{"polling", "websocket"} << "staying on polling" << 1;
}

void TestSioFaults::pollingFaults() {
    QFETCH(QString, mode);
    QFETCH(QStringList, transports);
    QFETCH(QString, log);
    QFETCH(int, handshakes);
    LogCapture logs;
    PollingFake fake;
    fake.mode = mode;
    QVERIFY(fake.listen());
    auto options = fastOptions(fake.url(), transports);
    options.maxIncomingBytes = 1024;
    sio::Client client(options);
    EventRecorder rec(client);
    client.connect();
    QVERIFY(rec.waitFor("connect"));
    // Waits rather than checks once, because the probe may be refused after "connect" has been
    // reported.
    QVERIFY2(waitUntil([&] { return logs.contains(log); }), qPrintable(logs.messages.join('\n')));
    QCOMPARE(fake.handshakes, handshakes);
    // Session s1 breaks before the namespace is connected, so it counts as a failed attempt and
    // not as a disconnect. Two handshakes mean one connect_error and one reconnect_attempt; one
    // handshake means none.
    QCOMPARE(rec.count("connect_error"), handshakes - 1);
    QCOMPARE(rec.count("reconnect_attempt"), handshakes - 1);
    QCOMPARE(client.transportName(), QString("polling"));
    QTest::qWait(200);
    QCOMPARE(fake.staleRequests, 0);  // the new session never used the old sid
    QCOMPARE(rec.count("disconnect"), 0);
}

// A refused websocket handshake (HTTP 400) comes from Qt as error() and then disconnected():
// each attempt must count once, with no second session started by the second signal.
void TestSioFaults::websocketHandshakeRefused() {
    // The mode stays empty: websocket requests are refused in every mode.
    PollingFake fake;
    QVERIFY(fake.listen());
    auto options = fastOptions(fake.url(), {"websocket"});
    options.reconnectionAttempts = 2;
    sio::Client client(options);
    EventRecorder rec(client);
    client.connect();
    QVERIFY(rec.waitFor("reconnect_failed"));
    // Leaves time for a stray second signal to add events before the list is compared.
    QTest::qWait(400);
    // The first failure gives connect_error alone. Each of the two retries gives
    // reconnect_attempt, connect_error and reconnect_error, and reconnect_failed closes the list:
    // 1 + 2 * 3 + 1 = 8 names.
    QCOMPARE(rec.names(), QStringList({"connect_error", "reconnect_attempt", "connect_error",
                                       "reconnect_error", "reconnect_attempt", "connect_error",
                                       "reconnect_error", "reconnect_failed"}));
    QVERIFY(!client.isConnected());
}

void TestSioFaults::tlsVerification_data() {
    QTest::addColumn<bool>("trustTestCa");
    QTest::newRow("unknown certificate is refused") << false;
    QTest::newRow("certificate of a trusted CA") << true;
}

// TLS with the ordinary verification: a certificate nobody vouches for ends the attempt; the
// same certificate added as a CA is accepted.
void TestSioFaults::tlsVerification() {
    QFETCH(bool, trustTestCa);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess openssl;
    // A self-signed certificate. The subjectAltName must match the address in
    // WebSocketFake::url(), or the host check would fail even with the CA added. "-nodes" leaves
    // the key unencrypted, as QSslKey is given no passphrase below.
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    QVERIFY2(openssl.waitForFinished(30000) && openssl.exitCode() == 0,
             "openssl is needed to make the test certificate");
    QFile certFile(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate cert(&certFile, QSsl::Pem);
    const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
    QVERIFY(!cert.isNull() && !key.isNull());
    QSslConfiguration serverTls = QSslConfiguration::defaultConfiguration();
    serverTls.setLocalCertificate(cert);
    serverTls.setPrivateKey(key);
    serverTls.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server asks no client certificate

    LogCapture logs;
    WebSocketFake fake(serverTls);
    QVERIFY(fake.listen());
    auto options = fastOptions(fake.url(), {"websocket"});
    // One attempt is enough: with retries the refused row would go on collecting errors during the
    // wait.
    options.reconnection = false;
    if (trustTestCa) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Being self-signed, the certificate is its own issuer, so adding it as a CA completes the
        // chain. The change is made to a copy used by this client; the process default stays as it
        // was.
        tls.addCaCertificate(cert);
        options.sslConfiguration = tls;
    }
    sio::Client client(options);
    EventRecorder rec(client);
    client.connect();
    if (trustTestCa) {
        QVERIFY(rec.waitFor("connect"));
        QCOMPARE(fake.sessions, 1);
        return;
    }
    QVERIFY(rec.waitFor("connect_error"));
    QVERIFY2(logs.contains("TLS error"), qPrintable(logs.messages.join('\n')));
    QTest::qWait(200);
    // The TLS handshake failed before the websocket one could finish, so the server saw no
    // session.
    QCOMPARE(fake.sessions, 0);
    QCOMPARE(rec.count("connect"), 0);
}

void TestSioFaults::pollTimeoutIsNotOwnAbort_data() {
    QTest::addColumn<bool>("abortFirst");
    QTest::newRow("request times out") << false;
    QTest::newRow("own abort") << true;
}

// Qt reports a transfer time-out with OperationCanceledError, the code of abort(). A time-out
// must end the transport with a report; our own abort must end it silently.
void TestSioFaults::pollTimeoutIsNotOwnAbort() {
    QFETCH(bool, abortFirst);
    HttpFake silent;  // accepts requests and never answers
    QVERIFY(silent.listen());
    QNetworkAccessManager nam;
    TransportProbe probe;
    sio::TransportConfig config;
    config.url = silent.url();
    // The abort row depends on this value: it aborts at 100 ms, before the time-out, and then
    // waits 500 ms, past the point where a late time-out would be reported.
    config.connectTimeoutMs = 300;
    // No parent and no delete here: the transport removes itself once it has ended, and the
    // QPointer turning null shows it. The manager and the probe are declared earlier so that they
    // outlive it.
    QPointer<sio::PollingTransport> transport =
        new sio::PollingTransport(config, &nam, &probe, nullptr);
    transport->open();
    if (abortFirst) {
        QTest::qWait(100);
        transport->abort();
        QVERIFY(waitUntil([&] { return !transport; }));
        QTest::qWait(500);
        QCOMPARE(probe.closes, QStringList());
        return;
    }
    QVERIFY(waitUntil([&] { return !probe.closes.isEmpty(); }));
    // Compares the whole list, so a second report of the same time-out would fail as well.
    QCOMPARE(probe.closes, QStringList{"transport error: request timed out"});
    QVERIFY(waitUntil([&] { return !transport; }));
}

QTEST_GUILESS_MAIN(TestSioFaults)
#include "tst_sio_faults.moc"
