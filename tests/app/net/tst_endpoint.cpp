/*
 * Checks the typed endpoint layer in both directions against a loopback HTTP server. One test
 * crosses three kinds of endpoint with a table of canned answers and compares the decoded value or
 * failure as text. Another has the app's repositories send their requests and compares what the
 * server recorded, and a third checks without any network how body values are paired with keys.
 * Callbacks arrive through the event loop, so the network tests start a call, wait for a counter
 * and only then look at the result. They share one server, which must be listening before the
 * first row runs.
 */
#include "app/games/roulette/roulette_repos.h"
#include "app/games/timer36/timer36_repositories.h"
#include "app/games/zozerozid/zozerozid_repositories.h"
#include "app/lobby/transfer_repository.h"
#include "app/net/api_outcome.h"
#include "app/net/endpoint.h"
#include "app/net/http_test_server.h"
#include "app/net/json_fields.h"
#include "app/net/network_api_services.h"
#include "app/session/auth_repository.h"
#include "app/session/profile_repository.h"
#include "app/shell/settings.h"

#include <QtTest>
#include <functional>
#include <memory>

using namespace kavra;
using namespace kavra::test;

namespace {

// An upper bound, not a delay: the QTRY macros return as soon as their condition holds, so only a
// failing test waits this long.
constexpr int kAnswerWaitMs = 15000;

// A small answer model: "message" (text), "count" (integer) and "rows", records of one "id".
struct ProbeRow : json::FieldRecord<ProbeRow> {
    // Empty when the member is missing or has another type; such a member does not fail the whole
    // answer. {"id":"x"} decodes to an empty id and is written back as {"id":null}.
    std::optional<qint64> id;
    static constexpr auto fields() { return std::tuple{json::field("id", &ProbeRow::id)}; }
};

// Passes itself to its base as template argument, so the base can reach fields() without virtual
// calls.
struct Probe : json::FieldAnswer<Probe> {
    std::optional<QString> message;
    std::optional<qint64> count;
    std::optional<std::vector<ProbeRow>> rows;
    // The order here is the order in which toJson() writes the keys. An answer with only "count"
    // and "rows" comes back as message, count, rows, with message as null.
    static constexpr auto fields() {
        return std::tuple{json::field("message", &Probe::message),
                          json::field("count", &Probe::count),
                          json::field("rows", &Probe::rows).omitted()};
    }
};

// The path ends in an open query parameter that getFor() completes with the user id. The second
// text becomes the failure's detail when the answer is JSON but no object.
constexpr auto kProbeGet =
    userGetEndpoint<Probe>("probe?user_id=", "probe answer is not an object");
// Accepts whatever JSON arrives, so it needs no text for a wrong shape: the array and scalar rows
// succeed here and fail for the other two kinds.
constexpr auto kAnyPost = postEndpoint<Json>("any", {"user_id", "n"});
constexpr auto kObjectPost = postEndpoint<JsonObject>("object", {"user_id", "n"}, "not an object");

// "ok:<the decoded answer written back>" or the failure; "none" until the callback runs.
QString outcomeOf(const ApiResult& r) {
    // The detail is shown because several rows fail as format errors and only their text tells
    // size, depth, syntax and shape apart.
    return r.ok() ? QStringLiteral("ok:") + json::dumpCompact(r.value())
                  : failureText(r.error(), FormatDetail::Shown);
}
template <typename Model>
QString outcomeOf(const ModelResult<Model>& r) {
    // Writing the model back, rather than quoting the answer, shows what the decoder kept. The
    // model is dereferenced only on success and the failure only otherwise, since just one of them
    // is set.
    return r.ok() ? QStringLiteral("ok:") + json::dumpCompact(r.model->toJson())
                  : failureText(*r.failure, FormatDetail::Shown);
}

// Shared between the test and the callback. If a wait fails and the test function returns early, a
// late callback still writes to live memory.
struct Outcome {
    int calls = 0;
    QString text = QStringLiteral("none");
};

// Answer cannot be deduced from the argument, so callers name it. It fixes the result type, and
// with that the outcomeOf() overload that makes the text.
template <typename Answer>
EndpointCallback<Answer> recordInto(std::shared_ptr<Outcome> out) {
    return [out](EndpointResult<Answer> r) {
        ++out->calls;
        out->text = outcomeOf(r);
    };
}

using Start = std::function<void(const EndpointCalls&, std::shared_ptr<Outcome>)>;

// Wraps a differently typed call behind one signature, so a single test body can run all three
// kinds.
struct Kind {
    const char* name;
    const char* path;  // where the server answers it
    Start start;
};

// The order is part of the contract: the data function picks the expected text by index, 0 for
// model, 1 for json, 2 for object. A new kind needs a column in Answer and a branch there as well.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all{
        {"model", "/api/probe",
         [](const EndpointCalls& c, auto out) {
             c.getFor(kProbeGet, QStringLiteral("7"), recordInto<Probe>(out));
         }},
        {"json", "/api/any",
         [](const EndpointCalls& c, auto out) {
             // Values pair with the endpoint's keys by position, so this sends
             // {"user_id":"7","n":1}.
             c.post(kAnyPost, {"7", 1}, recordInto<Json>(out));
         }},
        {"object", "/api/object",
         [](const EndpointCalls& c, auto out) {
             c.post(kObjectPost, {"7", 1}, recordInto<JsonObject>(out));
         }},
    };
    return all;
}

// Bodies as the state objects build them, keys in the endpoints' order.
const QByteArray kTransferBody =
    R"({"user_id":"7","receiver_username":"r","amount":"5","password":"1234"})";
const QByteArray kActionBody = R"({"user_id":"7","transfer_ids":["1","2"],"action":1})";
const QByteArray kCancelBody = R"({"user_id":"7","transfer_ids":["1"]})";
const QByteArray kBetBody = R"({"user_id":"7","games_no":"12","bets":[{"game_id":3,"amount":20}]})";

// nested(2) gives [[]], which is valid JSON, so only a depth limit can refuse a large one.
QByteArray nested(int depth) {
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

}  // namespace

class TestEndpoint : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them if it fails, so no row has to
    // check for a listening server.
    void initTestCase() { QVERIFY(server_.listen()); }

    void decodesEveryAnswerKind_data();
    void decodesEveryAnswerKind();
    void bodiesFollowTheEndpointKeys();
    void sendsEachEndpointAsBefore_data();
    void sendsEachEndpointAsBefore();

private:
    // Lives for the whole run: canned answers stay set and recorded requests pile up from row to
    // row, so tests compare against a count taken beforehand.
    HttpTestServer server_;
};

// Every kind of answer model against every kind of answer: the same decoder serves them all,
// and the client's own failures (status, size, depth, syntax) pass through it unchanged.
void TestEndpoint::decodesEveryAnswerKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    // Holds an unknown member and an id of the wrong type, where a model and raw JSON differ. It
    // is written compactly because the raw kinds must give back exactly this text.
    const QByteArray good = R"({"count":2,"rows":[{"id":1},{"id":"x"}],"extra":true})";
    // Well-formed JSON of 2097152 + 14 = 2097166 bytes, so nothing but the size bound of 2097152
    // can refuse it.
    const QByteArray oversize = R"({"message":")" + QByteArray(2 * 1024 * 1024, 'a') + R"("})";
    struct Answer {
        const char* name;
        int status;
        QByteArray body;
        QString model, json, object;  // what each kind of endpoint gives
    };
    const QString tooLarge = QStringLiteral("format:FormatException: answer larger than 2097152");
    // Stops before the number, so the row holds for any depth bound below the 600 levels it sends.
    const QString tooDeep = QStringLiteral("format:FormatException: answer nests deeper than");
    const QString notJson = QStringLiteral("format:FormatException: [json.exception.parse_error");
    // For 400 and 404 the body follows the fixed text with no separator, as in "Invalid Requestno
    // such user". For 500 the status code stands there instead and the body {} does not appear.
    const std::vector<Answer> answers{
        {"good", 200, good, R"(ok:{"message":null,"count":2,"rows":[{"id":1},{"id":null}]})",
         "ok:" + QString::fromLatin1(good), "ok:" + QString::fromLatin1(good)},
        {"array", 200, "[1,2]", "format:probe answer is not an object", "ok:[1,2]",
         "format:not an object"},
        {"scalar", 200, "17", "format:probe answer is not an object", "ok:17",
         "format:not an object"},
        {"not json", 200, "{\"count\":", notJson, notJson, notJson},
        {"oversize", 200, oversize, tooLarge, tooLarge, tooLarge},
        {"too deep", 200, nested(600), tooDeep, tooDeep, tooDeep},
        {"400", 400, "no such user", "app:Invalid Requestno such user",
         "app:Invalid Requestno such user", "app:Invalid Requestno such user"},
        {"404", 404, "", "app:Unauthorised Request", "app:Unauthorised Request",
         "app:Unauthorised Request"},
        {"500", 500, "{}",
         "app:Error During CommunicationError accrued while communicating with server with "
         "status code500",
         "app:Error During CommunicationError accrued while communicating with server with "
         "status code500",
         "app:Error During CommunicationError accrued while communicating with server with "
         "status code500"},
    };
    // Three kinds times nine answers give 27 rows, named like "model good" or "object 500".
    for (int k = 0; k < int(kinds().size()); ++k) {
        for (const Answer& a : answers) {
            const QString& expected = k == 0 ? a.model : k == 1 ? a.json : a.object;
            QTest::addRow("%s %s", kinds()[k].name, a.name) << k << a.status << a.body << expected;
        }
    }
}

void TestEndpoint::decodesEveryAnswerKind() {
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    const Kind& k = kinds()[kind];
    // Replaces the previous row's answer on the same path, so it has to come before the call
    // starts.
    server_.setResponse(k.path, {status, {{"Content-Type", "application/json"}}, body});
    NetworkApiServices api;
    const QString base = server_.url(QStringLiteral("/api"));
    const EndpointCalls calls(api, base);
    auto out = std::make_shared<Outcome>();
    k.start(calls, out);
    QCOMPARE(out->calls, 0);  // never inside the call
    QTRY_COMPARE_WITH_TIMEOUT(out->calls, 1, kAnswerWaitMs);
    // Format failures are compared by their start: the rest quotes the parser.
    QVERIFY2(
        out->text == expected || (expected.startsWith("format:") && out->text.startsWith(expected)),
        qPrintable(out->text.left(200)));
}

void TestEndpoint::bodiesFollowTheEndpointKeys() {
    const BodyKeys keys{"user_id", "games_no", "bets"};
    // Values land under the keys in their order; a value too many is not sent.
    QCOMPARE(json::dumpCompact(requestBody(keys, {"7", "12", Json::array(), 5})),
             QStringLiteral(R"({"user_id":"7","games_no":"12","bets":[]})"));
    // Only the keys and their order are checked, not the values: a null user_id still matches.
    QVERIFY(bodyMatches(keys, Json::parse(R"({"user_id":null,"games_no":"1","bets":[]})")));
    // In turn: keys in another order, a key missing, a key too many, and no object at all.
    for (const char* other :
         {R"({"games_no":"1","user_id":"7","bets":[]})", R"({"user_id":"7","games_no":"1"})",
          R"({"user_id":"7","games_no":"1","bets":[],"x":1})", "[]"})
        QVERIFY2(!bodyMatches(keys, Json::parse(other)), other);
}

// What each of the client's calls puts on the wire: method, path and query (the user id
// percent-encoded), content type and body.
void TestEndpoint::sendsEachEndpointAsBefore_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("request");
    // The spaces are the separators the test puts between target, content type and body. A GET has
    // "-" for the missing type and ends in a space, as its body is empty.
    const QByteArray json = " application/json; charset=UTF-8 ";
    const QByteArray get = " - ";
    // Entry i here belongs to entry i of the starts list in the test function, so insert, move or
    // remove rows in both places together. In the history paths the place of "limit" matters too:
    // it stands before user_id for roulette and the two timer36 games, after it for zoz.
    const std::vector<std::pair<const char*, QByteArray>> rows{
        {"login", "POST /api/login" + json + R"({"username":"u","password":"p","device_id":"d"})"},
        {"profile", "GET /api/profile/7%20a%2Fb" + get},
        {"transfer", "POST /api/transferAmount" + json + kTransferBody},
        {"received list", "GET /api/recieverTransferAmountList?user_id=7%20a%2Fb" + get},
        {"sent list", "GET /api/senderTransferList?user_id=7%20a%2Fb" + get},
        {"receive action", "POST /api/recieve_reject_amount" + json + kActionBody},
        {"sender cancel", "POST /api/cancelTransferBySender" + json + kCancelBody},
        {"roulette bet", "POST /api/funroulet36_bet" + json + kBetBody},
        {"roulette last", "GET /api/funroulette_last13_result?user_id=7%20a%2Fb" + get},
        {"roulette history", "GET /api/funroulet_bet_history?limit=5&user_id=7%20a%2Fb" + get},
        {"zoz bet", "POST /api/zoz_erozid_bet" + json +
                        R"({"user_id":"7 a/b","bets":[{"game_id":3,"amount":20}]})"},
        {"zoz take", "POST /api/takeamount" + json + R"({"user_id":"7 a/b","amount":120})"},
        {"zoz last", "GET /api/fun_last_result?user_id=7%20a%2Fb" + get},
        {"zoz history", "GET /api/fun_bet_history?user_id=7%20a%2Fb&limit=10" + get},
        {"divi36 bet", "POST /api/divi_36_bet" + json + kBetBody},
        {"zevar36 bet", "POST /api/zevar_36_bet" + json + kBetBody},
        {"divi36 last", "GET /api/divi_36_last_result?user_id=7%20a%2Fb" + get},
        {"zevar36 last", "GET /api/zevar_36_last_result?user_id=7%20a%2Fb" + get},
        {"divi36 history", "GET /api/divi_36_bet_history?limit=5&user_id=7%20a%2Fb" + get},
        {"zevar36 history", "GET /api/zevar_36_bet_history?limit=5&user_id=7%20a%2Fb" + get},
    };
    for (int i = 0; i < int(rows.size()); ++i)
        QTest::addRow("%s", rows[i].first) << i << rows[i].second;
}

void TestEndpoint::sendsEachEndpointAsBefore() {
    QFETCH(int, row);
    QFETCH(QByteArray, request);

    NetworkApiServices api;
    Settings settings;
    settings.restBaseUrl = server_.url(QStringLiteral("/api"));  // no trailing slash
    // The space and the slash make missing encoding visible. In a URL they must become %20 and
    // %2F, or the profile path would gain a segment; in a JSON body the id stays as it is.
    const QString user = QStringLiteral("7 a/b");
    const auto body = [](const QByteArray& text) { return Json::parse(text.toStdString()); };
    int calls = 0;
    // Both callbacks only count. These paths have no canned answer here, so the server replies
    // 500, which does not matter because the test is about the request.
    const ApiCallback raw = [&calls](ApiResult) { ++calls; };
    const auto model = [&calls](auto) { ++calls; };
    games::BetList bets;
    // Reaches the wire as {"game_id":3,"amount":20}.
    bets.push_back({3, 20});

    // Each repository is a temporary that is gone before its answer arrives. The callback must
    // still run, so a pending request may depend on api but not on the repository that started it.
    const std::vector<std::function<void()>> starts{
        [&] {
            AuthRepository(api, settings)
                .loginApi(Json::parse(R"({"username":"u","password":"p","device_id":"d"})"), raw);
        },
        [&] { ProfileRepository(api, settings).profileApi(user, model); },
        [&] { TransferRepository(api, settings).transferApi(body(kTransferBody), raw); },
        [&] { TransferRepository(api, settings).transferListApi(user, model); },
        [&] { TransferRepository(api, settings).senderTransferListApi(user, model); },
        [&] { TransferRepository(api, settings).receiveAmountAction(body(kActionBody), raw); },
        [&] {
            TransferRepository(api, settings).rejectTransferAmountBySender(body(kCancelBody), raw);
        },
        [&] { RouletteBetRepo(api, settings).rouletteBetApi(body(kBetBody), raw); },
        [&] { RouletteLastResultRepo(api, settings).rouletteLastResulApi(user, model); },
        [&] { RouletteGHRepo(api, settings).rouletteGHApi(user, model); },
        [&] { AddBetRepository(api, settings).addBetApi(user, bets, raw); },
        [&] { TakeAmountRepository(api, settings).takeAmountApi(user, 120, raw); },
        [&] { FunLastResultRepository(api, settings).funLastResultApi(user, model); },
        [&] { FunBetHistoryRepo(api, settings).funBetHistoryApi(user, model); },
        [&] { Divi36BetRepository(api, settings).divi36BetApi(body(kBetBody), raw); },
        [&] { Zevar36BetRepository(api, settings).zevar36BetApi(body(kBetBody), raw); },
        [&] {
            Timer36LastResultRepo(api, settings, Timer36Variant::divi36())
                .timer36LastResultApi(user, model);
        },
        [&] { Zevar36LastResultRepo(api, settings).timer36LastResultApi(user, model); },
        [&] { Divi36GHRepository(api, settings).divi36GHApi(user, model); },
        [&] { Zevar36GHRepository(api, settings).zevar36GHApi(user, model); },
    };
    // Keeps a row without a matching start from indexing past the end.
    QVERIFY(row < int(starts.size()));

    const qsizetype before = server_.requests().size();
    starts[row]();
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, kAnswerWaitMs);
    // Exactly one more request: a repeated or additional call would fail here.
    QCOMPARE(server_.requests().size(), before + 1);
    const auto& sent = server_.requests().last();
    const QList<QByteArray> types = sent.headerValues("Content-Type");
    // Content types are joined with a comma, so a header sent twice shows up as a difference.
    QCOMPARE(sent.method + ' ' + sent.target + ' ' + (types.isEmpty() ? "-" : types.join(',')) +
                 ' ' + sent.body,
             request);
}

// Creates the application object before the test object, whose server needs it for socket events.
// The moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestEndpoint)
#include "tst_endpoint.moc"
