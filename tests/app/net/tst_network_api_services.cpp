/*
 * Exercises the REST client over real loopback sockets and checks what the caller receives for
 * each answer or failure. A table of statuses, charsets and bodies runs first through the static
 * mapping function alone and then over HTTP as GET and POST, so a row failing only in the second
 * run points to the transport. Further tests cover request format, time-outs, refused connections,
 * bad URLs, oversized answers, redirects, certificates and the client's lifetime. Calls usually go
 * through start(), which records callbacks in a shared Call; the test then spins the event loop
 * until the count rises. Fixed paths on the shared server are set in initTestCase, and tests that
 * need TLS, endless answers or a second origin start servers of their own.
 */
#include "app/net/api_outcome.h"
#include "app/net/http_test_server.h"
#include "app/net/my_http_overrides.h"
#include "app/net/network_api_services.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QtTest>
#include <memory>
#include <optional>

using kavra::ApiResult;
using kavra::Json;
using kavra::NetworkApiServices;
using namespace kavra::test;

namespace {

// Generous: these bound a wait for an answer that arrives at once over loopback.
constexpr int kAnswerWaitMs = 15000;

// "ok:<compact JSON>" or the failure's line ("format" without its detail).
QString outcome(const ApiResult& result) {
    // With the detail hidden, rows that expect "format" do not depend on the wording of the JSON
    // parser.
    return result.ok() ? QStringLiteral("ok:") + kavra::json::dumpCompact(result.value())
                       : failureText(result.error(), FormatDetail::Hidden);
}

// Counts callbacks instead of keeping a flag, so a second callback for the same request is
// noticed. The result is empty until the first one has run.
struct Call {
    int count = 0;
    std::optional<ApiResult> result;
    bool ranInsideCall = false;

    // The leading :: is needed, as this member hides the free function of the same name.
    QString outcome() const { return result ? ::outcome(*result) : QStringLiteral("none"); }
};

// Starts a GET (no data) or a POST and records every callback.
std::shared_ptr<Call> start(NetworkApiServices& api, const QString& url,
                            const std::optional<Json>& data = std::nullopt) {
    // Owned by the callback as well as the test, so a callback that comes after the test function
    // has returned still has somewhere to write.
    auto call = std::make_shared<Call>();
    auto record = [call](ApiResult r) {
        ++call->count;
        call->result = std::move(r);
    };
    // The mere presence of data chooses POST; its content plays no part.
    if (data)
        api.getPostApiResponse(url, *data, record);
    else
        api.getGetApiResponse(url, record);
    // Read before control returns to the event loop, so a count above zero can only come from a
    // callback made inside the call itself.
    call->ranInsideCall = call->count != 0;
    return call;
}

const Json kPostData = Json::parse(R"({"user_id":"7"})");

struct MappingRow {
    const char* name;
    int status;
    // Empty stands for an answer without the header, not for a header with an empty value.
    QByteArray contentType;
    QByteArray body;
    QString expected;
};

QByteArray nested(int depth) {
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// A JSON text just past the largest answer read: a list of 2 MiB of zeros.
QByteArray oversized() {
    // Grows by two bytes from "[0": the loop stops at 2097154, and the bracket makes 2097155,
    // three past 2 MiB. The text is valid JSON, so only its size can make it fail.
    QByteArray body = "[0";
    while (body.size() <= 2 * 1024 * 1024) body += ",0";
    return body + "]";
}

const QByteArray kUtf8 = "application/json; charset=utf-8";
const QByteArray kAscii = "application/json; charset=us-ascii";
// The status code follows directly, without a space: a 500 reads "status code500".
const QString kStatusText = QStringLiteral(
    "app:Error During CommunicationError accrued while communicating with server "
    "with status code");
const QString kNoInternet = QStringLiteral("app:Error During CommunicationNo Internet Connection");

// Status, Content-Type and body of an answer, and what the caller receives. Non-ASCII text is
// written as UTF-8 bytes; the outcome's JSON is UTF-8 as well.
const QList<MappingRow>& mappingRows() {
    // In the Latin-1 rows each byte becomes one character: C3 A9 turns into U+00C3 and U+00A9,
    // which is C3 83 C2 A9 once written as UTF-8. The surrogate row sends ED A0 80, which would be
    // U+D800 and is not valid UTF-8. Rows with status 400 or 404 and undecodable bytes expect
    // "format", because the body is part of their message and has to be decoded before the message
    // can be made.
    static const QList<MappingRow> rows = {
        {"200 object with one member", 200, kUtf8, R"({"success":true})", R"(ok:{"success":true})"},
        {"200 keeps member order", 200, kUtf8, R"({"z":1,"a":[2,3]})", R"(ok:{"z":1,"a":[2,3]})"},
        {"200 array", 200, kUtf8, R"([1, {"a": null}])", R"(ok:[1,{"a":null}])"},
        {"200 scalar", 200, kUtf8, "42", "ok:42"},
        {"200 not JSON", 200, kUtf8, "<html>oops</html>", "format"},
        {"200 empty body", 200, kUtf8, "", "format"},
        {"200 number out of range", 200, kUtf8, "[1e999]", "format"},
        {"201 is no success", 201, kUtf8, "{}", kStatusText + "201"},
        {"500", 500, kUtf8, "boom", kStatusText + "500"},
        {"401 is not 404", 401, kUtf8, "x", kStatusText + "401"},
        {"400 empty body", 400, kUtf8, "", "app:Invalid Request"},
        {"400 with body", 400, kUtf8, R"({"message":"bad"})",
         R"(app:Invalid Request{"message":"bad"})"},
        {"404 with body", 404, kUtf8, "no user", "app:Unauthorised Requestno user"},
        {"utf-8", 200, kUtf8, "\"caf\xC3\xA9\"", "ok:\"caf\xC3\xA9\""},
        {"quoted upper-case charset", 200, "application/json;Charset=\"UTF-8\"", "\"\xC3\xA9\"",
         "ok:\"\xC3\xA9\""},
        {"iso-8859-1", 200, "text/plain; charset=ISO-8859-1", "\"\xE9\"", "ok:\"\xC3\xA9\""},
        {"latin1 alias", 200, "text/plain; charset=latin1", "\"\xE9\"", "ok:\"\xC3\xA9\""},
        {"us-ascii", 200, kAscii, "\"abc\"", "ok:\"abc\""},
        // UTF-8 bytes read as Latin-1: "é" arrives as "Ã©".
        {"no charset reads Latin-1", 200, "application/json", "\"\xC3\xA9\"",
         "ok:\"\xC3\x83\xC2\xA9\""},
        {"other charset reads Latin-1", 200, "application/json; charset=windows-1252",
         "\"\xC3\xA9\"", "ok:\"\xC3\x83\xC2\xA9\""},
        {"404 body without Content-Type reads Latin-1", 404, "", "\xC3\xA9",
         "app:Unauthorised Request\xC3\x83\xC2\xA9"},
        {"invalid UTF-8", 200, kUtf8, "\"\xFF\"", "format"},
        {"UTF-8 cut off at the end", 400, kUtf8, "bad \xC3", "format"},
        {"UTF-8 encoded surrogate", 404, kUtf8, "\xED\xA0\x80", "format"},
        {"non-ASCII under us-ascii", 200, kAscii, "\"\xC3\xA9\"", "format"},
        {"non-ASCII 400 body under us-ascii", 400, "text/plain; charset=US-ASCII", "\xE9",
         "format"},
        // Nesting is refused before anything is built, wherever it is, read or not.
        {"nested at the bound", 200, kUtf8, nested(kavra::json::maxDepth()),
         "ok:" + QString::fromLatin1(nested(kavra::json::maxDepth()))},
        {"nested one past the bound", 200, kUtf8, nested(kavra::json::maxDepth() + 1), "format"},
        {"nested 70000 deep in a member nobody reads", 200, kUtf8,
         R"({"success":true,"junk":)" + nested(70000) + "}", "format"},
        {"objects nested 20000 deep", 200, kUtf8,
         QByteArray(20000, ' ').replace(" ", R"({"a":)") + "1" + QByteArray(20000, '}'), "format"},
        {"200 past the size bound", 200, kUtf8, oversized(), "format"},
        {"400 past the size bound", 400, kUtf8, oversized(), "format"},
    };
    return rows;
}

// Values are streamed into a row by position, so both data functions must supply them in this
// order; the loopback one puts its own "post" column in front.
void addMappingColumns() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
}

// The data directory has to be a string literal macro, as it is joined with "/" at compile time. A
// file that cannot be opened gives an empty array rather than a failure here, and a certificate
// built from that is null.
QByteArray readFixture(const char* name) {
    QFile file(QStringLiteral(KAVRA_NET_TEST_DATA "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An HTTPS loopback server presenting the self-signed fixture certificate.
std::unique_ptr<HttpTestServer> makeTlsServer() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(readFixture("loopback_cert.pem")));
    // The algorithm is stated, not detected, so a replacement fixture key must be RSA too.
    config.setPrivateKey(QSslKey(readFixture("loopback_key.pem"), QSsl::Rsa));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server asks no client certificate
    // Ownership passes to the HttpTestServer below, so this pointer is not deleted here. The
    // caller still has to call listen().
    auto* tls = new QSslServer;
    tls->setSslConfiguration(config);
    auto server = std::make_unique<HttpTestServer>(tls);
    server->setResponse("/secure", {200, {{"Content-Type", kUtf8}}, R"({"tls":true})"});
    return server;
}

}  // namespace

// Lets a CannedResponse be a test data column. The macro must stand outside any namespace and
// before the first addColumn or QFETCH with that type.
Q_DECLARE_METATYPE(kavra::test::CannedResponse)

class TestNetworkApiServices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void returnRequestMapsStatusAndCharset_data();
    void returnRequestMapsStatusAndCharset();
    void answersOverLoopback_data();
    void answersOverLoopback();

    void postSendsOneJsonContentTypeAndOrderedBody();
    void getSendsNoContentTypeAndNoBody();

    void timeoutFailsOnceAndDropsLateAnswer();
    void socketFailuresMeanNoInternet_data();
    void socketFailuresMeanNoInternet();
    void badUrlsFailLater_data();
    void badUrlsFailLater();

    void hostileAnswersAreBounded_data();
    void hostileAnswersAreBounded();
    void redirectsStayWithinTheOrigin_data();
    void redirectsStayWithinTheOrigin();

    void untrustedCertificateIsRefused();
    void trustedCertificateIsAccepted();

    void installedFactoryMakesTheManagers();
    void destroyingServiceDropsPendingCallbacks();
    void callbackMayDestroyService_data();
    void callbackMayDestroyService();

private:
    // Shared by the tests, with its recorded requests and held answers carried along, so a test
    // that holds an answer also waits for its client to go and releases it.
    HttpTestServer server_;
};

void TestNetworkApiServices::initTestCase() {
    QVERIFY(server_.listen());
    server_.setResponse("/ok", {200, {{"Content-Type", kUtf8}}, R"({"ok":1})"});
    // The trailing true is "hold": the request is received but not answered, which is how the
    // tests provoke a time-out.
    server_.setResponse("/slow", {200, {{"Content-Type", kUtf8}}, R"({"late":1})", true});
    // Here "hold" is false and "closeSilent" true, so the connection closes with no status line at
    // all.
    server_.setResponse("/hangup", {200, {}, {}, false, true});
}

void TestNetworkApiServices::returnRequestMapsStatusAndCharset_data() {
    addMappingColumns();
    for (const MappingRow& r : mappingRows())
        QTest::newRow(r.name) << r.status << r.contentType << r.body << r.expected;
}

void TestNetworkApiServices::returnRequestMapsStatusAndCharset() {
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    // Needs neither server nor event loop: the mapping is a static function of status, header and
    // body.
    QCOMPARE(outcome(NetworkApiServices::returnRequest(status, contentType, body)), expected);
}

void TestNetworkApiServices::answersOverLoopback_data() {
    QTest::addColumn<bool>("post");
    addMappingColumns();
    // Runs the same table for both methods, since an answer must mean the same to the caller
    // whichever way it was asked for.
    for (const bool post : {false, true}) {
        for (const MappingRow& r : mappingRows()) {
            QTest::addRow("%s %s", post ? "POST" : "GET", r.name)
                << post << r.status << r.contentType << r.body << r.expected;
        }
    }
}

void TestNetworkApiServices::answersOverLoopback() {
    QFETCH(bool, post);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    kavra::test::HeaderList headers;
    // Leaves the header out entirely, matching the empty content type that the direct test passes
    // to the mapping.
    if (!contentType.isEmpty()) headers.append({"Content-Type", contentType});
    // Registered without the query: the server looks answers up by path, so the request for
    // /api/case?user_id=7 finds it.
    server_.setResponse("/api/case", {status, headers, body});

    NetworkApiServices api;
    auto call = start(api, server_.url("/api/case?user_id=7"),
                      post ? std::optional<Json>(kPostData) : std::nullopt);
    // A caller may rely on its own code after the call running before the callback, even when an
    // answer is quick.
    QVERIFY(!call->ranInsideCall);
    QTRY_COMPARE_WITH_TIMEOUT(call->count, 1, kAnswerWaitMs);
    QCOMPARE(call->outcome(), expected);
}

void TestNetworkApiServices::postSendsOneJsonContentTypeAndOrderedBody() {
    // Keys deliberately out of alphabetical order, with non-ASCII text.
    Json data;
    data["user_name"] = "zo\xC3\xAB";
    data["password"] = "secret";
    data["device_id"] = 42;
    // The pairs form an object, and the explicit array call keeps that single object inside a
    // list.
    data["bets"] = Json::array({Json{{"game_id", 3}, {"amount", 10}}});

    NetworkApiServices api;
    const qsizetype before = server_.requests().size();
    auto call = start(api, server_.url("/ok"), data);
    QTRY_COMPARE_WITH_TIMEOUT(call->count, 1, kAnswerWaitMs);
    QCOMPARE(call->outcome(), QStringLiteral(R"(ok:{"ok":1})"));

    QCOMPARE(server_.requests().size(), before + 1);
    const auto& request = server_.requests().last();
    QCOMPARE(request.method, QByteArray("POST"));
    // Compares the complete list of values, so a second Content-Type header fails as well as a
    // wrong one.
    QCOMPARE(request.headerValues("Content-Type"),
             QList<QByteArray>{"application/json; charset=UTF-8"});
    // Sorted keys would put "bets" first; here the order of insertion must survive. The two hex
    // bytes stand in a literal of their own because raw strings do not process escapes.
    QCOMPARE(request.body, QByteArray(R"({"user_name":"zo)"
                                      "\xC3\xAB"
                                      R"(","password":"secret","device_id":42,)"
                                      R"("bets":[{"game_id":3,"amount":10}]})"));
}

void TestNetworkApiServices::getSendsNoContentTypeAndNoBody() {
    NetworkApiServices api;
    auto call = start(api, server_.url("/ok?limit=5&user_id=7"));
    QTRY_COMPARE_WITH_TIMEOUT(call->count, 1, kAnswerWaitMs);

    const auto& request = server_.requests().last();
    QCOMPARE(request.method, QByteArray("GET"));
    // The query has to arrive unchanged, with its parameters in the order they were given.
    QCOMPARE(request.target, QByteArray("/ok?limit=5&user_id=7"));
    QVERIFY(request.headerValues("Content-Type").isEmpty());
    QVERIFY(request.body.isEmpty());
}

void TestNetworkApiServices::timeoutFailsOnceAndDropsLateAnswer() {
    // The argument is the time-out in milliseconds. It is far below the wait of the QTRY macros,
    // so the held answer reliably runs into it.
    NetworkApiServices api(200);
    auto get = start(api, server_.url("/slow"));
    auto post = start(api, server_.url("/slow"), kPostData);

    QTRY_COMPARE_WITH_TIMEOUT(get->count, 1, kAnswerWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(post->count, 1, kAnswerWaitMs);
    QCOMPARE(get->outcome(), QStringLiteral("timeout"));
    QCOMPARE(post->outcome(), QStringLiteral("timeout"));
    // A time-out is a failure of its own kind, not one of the app errors made from a status or a
    // lost connection.
    QVERIFY(!get->result->error().isApp());

    // The server now answers; the client has hung up, and nothing reaches the callbacks again.
    QTRY_COMPARE_WITH_TIMEOUT(server_.openHeld(), 0, kAnswerWaitMs);
    // Must come after the wait for openHeld() to reach 0; releasing earlier could answer a
    // connection that is still open and test something else.
    server_.releaseHeld();
    // A full round trip on the same client keeps the event loop running, which gives a wrongly
    // repeated callback the chance to show before the counts are checked.
    auto after = start(api, server_.url("/ok"));
    QTRY_COMPARE_WITH_TIMEOUT(after->count, 1, kAnswerWaitMs);
    QCOMPARE(get->count, 1);
    QCOMPARE(post->count, 1);
}

void TestNetworkApiServices::socketFailuresMeanNoInternet_data() {
    QTest::addColumn<QString>("url");

    // A port that was just free: nothing listens there any more.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // Read before close(), because a server that is not listening reports port 0.
    const quint16 port = closed.serverPort();
    closed.close();

    QTest::newRow("connection refused") << QStringLiteral("http://127.0.0.1:%1/api/x").arg(port);
    QTest::newRow("closed without answer") << server_.url("/hangup");
}

void TestNetworkApiServices::socketFailuresMeanNoInternet() {
    QFETCH(QString, url);

    NetworkApiServices api;
    auto get = start(api, url);
    auto post = start(api, url, kPostData);
    QTRY_COMPARE_WITH_TIMEOUT(get->count, 1, kAnswerWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(post->count, 1, kAnswerWaitMs);
    // A refused connection and one closed without an answer give the caller the same message, for
    // GET and POST alike.
    QCOMPARE(get->outcome(), kNoInternet);
    QCOMPARE(post->outcome(), kNoInternet);
}

void TestNetworkApiServices::badUrlsFailLater_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("not a URL") << QStringLiteral("not a url");
    QTest::newRow("no host") << QStringLiteral("http:///api/login");
    QTest::newRow("unsupported scheme") << QStringLiteral("ftp://127.0.0.1/api/login");
    // Qt's network manager can read file URLs by itself, so a client that passed this one on could
    // return a local file as an answer.
    QTest::newRow("local file") << QStringLiteral("file:///etc/hostname");
    // Ports end at 65535, so this one cannot be valid.
    QTest::newRow("bad port") << QStringLiteral("http://127.0.0.1:99999/api");
}

void TestNetworkApiServices::badUrlsFailLater() {
    QFETCH(QString, url);

    NetworkApiServices api;
    auto get = start(api, url);
    auto post = start(api, url, kPostData);
    // Even a URL that can be rejected at once is reported through the event loop, so callers see
    // one order of events for all failures.
    QVERIFY(!get->ranInsideCall);
    QVERIFY(!post->ranInsideCall);
    QTRY_COMPARE_WITH_TIMEOUT(get->count, 1, kAnswerWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(post->count, 1, kAnswerWaitMs);
    QCOMPARE(get->outcome(), QStringLiteral("other"));
    QCOMPARE(post->outcome(), QStringLiteral("other"));
    // The outcome text says only "other", so this makes sure that the error itself still carries
    // an explanation.
    QVERIFY(!get->result->error().detail.isEmpty());
}

void TestNetworkApiServices::hostileAnswersAreBounded_data() {
    QTest::addColumn<CannedResponse>("response");
    // A value of -1 switches the check off for answers that are sent once and end by themselves.
    QTest::addColumn<qint64>("maxServerBytes");  // what the server got to write, at most
    const kavra::test::HeaderList json{{"Content-Type", kUtf8}};
    // An endless body is dropped once the bound has arrived; what the server wrote past it
    // sat in the sockets' buffers.
    QTest::newRow("endless chunked body")
        << CannedResponse{200, json, QByteArray(64 * 1024, ' '), false, false, true}
        << qint64(24 * 1024 * 1024);
    // Sent with a Content-Length of 2097155, three bytes over the bound, whereas the endless row
    // has no length to announce.
    QTest::newRow("announced past the bound")
        << CannedResponse{200, json, oversized()} << qint64(-1);
    // The parser's message repeats the token; the failure's text keeps a bounded part of it.
    QTest::newRow("number 100000 digits long")
        << CannedResponse{200, json, "[1" + QByteArray(100000, '9') + "]"} << qint64(-1);
}

// Answers a hostile server could send fail as format failures, and the client stops reading.
void TestNetworkApiServices::hostileAnswersAreBounded() {
    QFETCH(CannedResponse, response);
    QFETCH(qint64, maxServerBytes);
    // A server of its own, so the byte and connection counters start from zero for each row.
    HttpTestServer server;
    QVERIFY(server.listen());
    server.setResponse("/api/hostile", response);
    NetworkApiServices api;
    auto call = start(api, server.url("/api/hostile"));
    QTRY_COMPARE_WITH_TIMEOUT(call->count, 1, kAnswerWaitMs);
    QCOMPARE(call->outcome(), QStringLiteral("format"));
    // Matters most for the number of 100000 digits, which would otherwise be copied whole into the
    // failure's text.
    QVERIFY2(call->result->error().detail.size() < 300,
             qPrintable(call->result->error().detail.left(300)));
    if (maxServerBytes >= 0) {
        // Waits until the client has dropped the connection, since the byte count keeps growing
        // while it is open.
        QTRY_COMPARE_WITH_TIMEOUT(server.openEndless(), 0, kAnswerWaitMs);
        QVERIFY2(server.endlessBytesWritten() < maxServerBytes,
                 qPrintable(QString::number(server.endlessBytesWritten())));
    }
}

void TestNetworkApiServices::redirectsStayWithinTheOrigin_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sameOrigin");
    QTest::addColumn<bool>("post");
    QTest::addColumn<QString>("expected");
    // All four redirect statuses are tried, as following just one of them to another port would be
    // enough to leave the origin.
    for (const int status : {301, 302, 307, 308}) {
        QTest::addRow("GET %d to another port", status)
            << status << false << false << QStringLiteral("other");
    }
    QTest::newRow("GET 302 within the origin") << 302 << true << false << R"(ok:{"ok":1})";
    // A POST is not followed even within the origin: the caller gets the redirect status as a
    // communication error, and the body is not sent a second time.
    QTest::newRow("POST 302 within the origin")
        << 302 << true << true << kStatusText + QStringLiteral("302");
    QTest::newRow("POST 307 to another port")
        << 307 << false << true << kStatusText + QStringLiteral("307");
}

// A redirect is followed only within the scheme, host and port asked for.
void TestNetworkApiServices::redirectsStayWithinTheOrigin() {
    QFETCH(int, status);
    QFETCH(bool, sameOrigin);
    QFETCH(bool, post);
    QFETCH(QString, expected);
    HttpTestServer elsewhere;
    // Same scheme and host as the shared server but another port, which already makes it a
    // different origin.
    QVERIFY(elsewhere.listen());
    elsewhere.setResponse("/ok", {200, {{"Content-Type", kUtf8}}, R"({"elsewhere":1})"});
    // The two servers answer /ok with different bodies, so the outcome also tells which of them
    // was reached.
    const QString target = sameOrigin ? server_.url("/ok") : elsewhere.url("/ok");
    server_.setResponse("/api/moved", {status, {{"Location", target.toUtf8()}}, {}});

    NetworkApiServices api;
    auto call =
        start(api, server_.url("/api/moved"), post ? std::optional<Json>(kPostData) : std::nullopt);
    QTRY_COMPARE_WITH_TIMEOUT(call->count, 1, kAnswerWaitMs);
    QCOMPARE(call->outcome(), expected);
    // Checks the other server directly: the caller's error alone would not show whether a request
    // had gone out before the failure.
    QVERIFY(elsewhere.requests().isEmpty());
}

void TestNetworkApiServices::untrustedCertificateIsRefused() {
    auto tls = makeTlsServer();
    QVERIFY(tls->listen());

    NetworkApiServices api;
    auto call = start(api, tls->url("/secure"));
    QTRY_COMPARE_WITH_TIMEOUT(call->count, 1, kAnswerWaitMs);
    QCOMPARE(call->outcome(), QStringLiteral("other"));
    // "other" covers several failures, so the detail must name the handshake to tie this one to
    // TLS.
    QVERIFY2(call->result->error().detail.contains(QStringLiteral("Handshake")),
             qPrintable(call->result->error().detail));
    // The connection has to fail before any HTTP is sent, so neither path nor headers reach a
    // server with an unknown certificate.
    QVERIFY(tls->requests().isEmpty());
}

void TestNetworkApiServices::trustedCertificateIsAccepted() {
    // The same server once its certificate is a trusted root: the refusal above was the
    // certificate check, not a broken TLS set-up.
    auto tls = makeTlsServer();
    QVERIFY(tls->listen());
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(QSslCertificate(readFixture("loopback_cert.pem")));
    // The default configuration applies to the whole process. It is changed before the service
    // exists, so that the service and its requests start out with the added root.
    QSslConfiguration::setDefaultConfiguration(trusting);
    // Runs on every way out, including the early return of a failed QCOMPARE, so later tests do
    // not inherit the added root.
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(saved); });

    NetworkApiServices api;
    auto call = start(api, tls->url("/secure"));
    QTRY_COMPARE_WITH_TIMEOUT(call->count, 1, kAnswerWaitMs);
    QCOMPARE(call->outcome(), QStringLiteral(R"(ok:{"tls":true})"));
}

void TestNetworkApiServices::installedFactoryMakesTheManagers() {
    struct CountingOverrides : kavra::MyHttpOverrides {
        // Points at the test's local counter, so the factory must be uninstalled before that
        // variable goes. The guard below is declared after the counter and therefore runs before
        // it is destroyed.
        int* made;
        explicit CountingOverrides(int* counter) : made(counter) {}
        QNetworkAccessManager* createManager(QObject* parent) override {
            ++*made;
            // Hands on to the base, so the counted manager can still carry a real request.
            return MyHttpOverrides::createManager(parent);
        }
    };
    int made = 0;
    kavra::MyHttpOverrides::install(std::make_unique<CountingOverrides>(&made));
    const auto restore = qScopeGuard([] { kavra::MyHttpOverrides::install(nullptr); });

    NetworkApiServices api;
    // The manager is made in the constructor, before the first request, and only once per service.
    QCOMPARE(made, 1);
    auto call = start(api, server_.url("/ok"));
    QTRY_COMPARE_WITH_TIMEOUT(call->count, 1, kAnswerWaitMs);
    QCOMPARE(call->outcome(), QStringLiteral(R"(ok:{"ok":1})"));

    kavra::MyHttpOverrides::install(nullptr);
    NetworkApiServices withDefault;
    // Installing null takes the factory out again: a service created afterwards leaves the count
    // at 1.
    QCOMPARE(made, 1);
}

void TestNetworkApiServices::destroyingServiceDropsPendingCallbacks() {
    auto api = std::make_unique<NetworkApiServices>();
    const qsizetype requestsBefore = server_.requests().size();
    auto inFlight = start(*api, server_.url("/slow"));
    // Makes sure the request has reached the server, so the service is destroyed with an answer
    // truly outstanding.
    QTRY_COMPARE_WITH_TIMEOUT(server_.requests().size(), requestsBefore + 1, kAnswerWaitMs);
    // Its failure is queued but not yet delivered when the service goes.
    auto refused = start(*api, QStringLiteral("not a url"));

    // Covers two states at once: a request waiting on the network and a failure waiting in the
    // event queue.
    api.reset();
    QTRY_COMPARE_WITH_TIMEOUT(server_.openHeld(), 0, kAnswerWaitMs);
    server_.releaseHeld();
    // A fresh client is needed for the closing round trip because the first one is gone. It gives
    // stray callbacks time to arrive.
    NetworkApiServices other;
    auto after = start(other, server_.url("/ok"));
    QTRY_COMPARE_WITH_TIMEOUT(after->count, 1, kAnswerWaitMs);
    // Destroying the service is silent: pending callbacks are dropped, not called with an error.
    QCOMPARE(inFlight->count, 0);
    QCOMPARE(refused->count, 0);
}

void TestNetworkApiServices::callbackMayDestroyService_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("answer") << QStringLiteral("/ok");
    QTest::newRow("time-out") << QStringLiteral("/slow");
    QTest::newRow("socket failure") << QStringLiteral("/hangup");
    // A null path stands for the fixed text "not a url", since there is no server path to ask for.
    QTest::newRow("bad URL") << QString();
}

void TestNetworkApiServices::callbackMayDestroyService() {
    QFETCH(QString, path);

    // Owners commonly drop their client from inside its callback; the client must not touch
    // itself afterwards (AddressSanitizer builds catch it if it does).
    auto* api = new NetworkApiServices(200);
    int calls = 0;
    api->getGetApiResponse(path.isEmpty() ? QStringLiteral("not a url") : server_.url(path),
                           [&calls, api](ApiResult) {
                               // Counts before deleting: destroying the service may also destroy
                               // this callback and its captures, so nothing after the delete may
                               // use them.
                               ++calls;
                               delete api;
                           });
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, kAnswerWaitMs);
    // Matters for the time-out row, whose answer is still held by the server after the client has
    // gone.
    server_.releaseHeld();
    NetworkApiServices other;
    auto after = start(other, server_.url("/ok"));
    QTRY_COMPARE_WITH_TIMEOUT(after->count, 1, kAnswerWaitMs);
    // Still 1 after another round trip, so neither the deleted client nor a leftover event called
    // back again.
    QCOMPARE(calls, 1);
}

// Uses a core application without a GUI, so the tests need no display; the event loop is all the
// sockets require.
QTEST_GUILESS_MAIN(TestNetworkApiServices)
#include "tst_network_api_services.moc"
