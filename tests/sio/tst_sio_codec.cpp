// Pure functions of the Socket.IO client: both packet codecs and the reconnection backoff.
#include "sio/backoff.h"
#include "sio/engine_packet.h"
#include "sio/socket_packet.h"

#include <QTest>
#include <cmath>

using namespace sio;

// Feeds tables of wire text, handshakes and delay settings to the codec and backoff functions and
// compares the results with values written out by hand. A slot ending in _data fills a table, and
// the slot with the same name without that suffix then runs once per row, so column names and
// types must agree between the two. socketPacketEncode has no table and checks its cases inline.
// Accepted packets are also encoded again and must give back the same bytes, which ties encoder
// and decoder together. The enum types are registered as metatypes here because QTest columns
// store their values as QVariant.
Q_DECLARE_METATYPE(engine::PacketType)
Q_DECLARE_METATYPE(engine::DecodeError)
Q_DECLARE_METATYPE(socketio::PacketType)
Q_DECLARE_METATYPE(socketio::DecodeError)

namespace {
// Copies by length rather than up to a terminator, and does no text conversion, so rows holding
// bytes such as 0xff or 0x1e reach the codec unchanged.
std::string s(const QByteArray& b) {
    return b.toStdString();
}
}  // namespace

// Qt Test runs the private slots in the order they are declared. The slots keep no state in the
// object, so a row can be added or run alone without affecting the others.
class TestSioCodec : public QObject {
    Q_OBJECT
private slots:
    void enginePacketRoundTrip_data();
    void enginePacketRoundTrip();
    void enginePacketMalformed_data();
    void enginePacketMalformed();
    void enginePayload_data();
    void enginePayload();
    void handshake_data();
    void handshake();

    void socketPacketDecode_data();
    void socketPacketDecode();
    void socketPacketMalformed_data();
    void socketPacketMalformed();
    void socketPacketEncode();
    void socketPacketDepthAndFilter_data();
    void socketPacketDepthAndFilter();

    void backoff_data();
    void backoff();
};

// The first character is the packet type and the rest is the data, untouched. In the "message" row
// the 4 is the engine type, while the 2 after it already belongs to the Socket.IO packet inside
// and must stay in the data.
void TestSioCodec::enginePacketRoundTrip_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<engine::PacketType>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("open") << QByteArray(R"(0{"sid":"a"})") << engine::PacketType::Open
                          << QByteArray(R"({"sid":"a"})");
    QTest::newRow("close") << QByteArray("1") << engine::PacketType::Close << QByteArray();
    QTest::newRow("ping") << QByteArray("2") << engine::PacketType::Ping << QByteArray();
    QTest::newRow("probe pong") << QByteArray("3probe") << engine::PacketType::Pong
                                << QByteArray("probe");
    QTest::newRow("message") << QByteArray(R"(42["e","é"])") << engine::PacketType::Message
                             << QByteArray(R"(2["e","é"])");
    QTest::newRow("upgrade") << QByteArray("5") << engine::PacketType::Upgrade << QByteArray();
    QTest::newRow("noop") << QByteArray("6") << engine::PacketType::Noop << QByteArray();
}

void TestSioCodec::enginePacketRoundTrip() {
    QFETCH(QByteArray, wire);
    QFETCH(engine::PacketType, type);
    QFETCH(QByteArray, data);
    // Starts at a value no row expects, so the check for None below also proves that the decoder
    // writes the error on success.
    engine::DecodeError error = engine::DecodeError::TooLarge;
    const auto packet = engine::decodePacket(s(wire), &error);
    QVERIFY(packet);
    QCOMPARE(error, engine::DecodeError::None);
    QCOMPARE(packet->type, type);
    QCOMPARE(packet->data, s(data));
    // The encoder must restore the type character and the data byte for byte, including the
    // two-byte é.
    QCOMPARE(engine::encodePacket(*packet), s(wire));
}

void TestSioCodec::enginePacketMalformed_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<engine::DecodeError>("error");
    QTest::newRow("empty") << QByteArray() << engine::DecodeError::Empty;
    QTest::newRow("type 7") << QByteArray("7x") << engine::DecodeError::UnknownType;
    QTest::newRow("letter") << QByteArray("x42") << engine::DecodeError::UnknownType;
    // The separator between payload records is not a packet type, so one that reaches the packet
    // decoder is refused like any other unknown character.
    QTest::newRow("record separator") << QByteArray("\x1e") << engine::DecodeError::UnknownType;
    // The leading b marks base64 binary data. It has an error of its own, so a binary packet can
    // be told apart from garbage.
    QTest::newRow("binary base64") << QByteArray("bAQID") << engine::DecodeError::BinaryUnsupported;
}

void TestSioCodec::enginePacketMalformed() {
    QFETCH(QByteArray, wire);
    QFETCH(engine::DecodeError, error);
    // Starts at None, which no row expects, so a decoder that refuses a packet without saying why
    // fails here.
    engine::DecodeError got = engine::DecodeError::None;
    QVERIFY(!engine::decodePacket(s(wire), &got));
    QCOMPARE(got, error);
}

// Splitting only cuts the body at the 0x1e separators and checks its size; whether a record is a
// valid packet is left to the packet decoder.
void TestSioCodec::enginePayload_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QStringList>("records");  // empty: refused
    QTest::addColumn<engine::DecodeError>("error");
    QTest::newRow("one") << QByteArray("2") << 100 << QStringList{"2"} << engine::DecodeError::None;
    // The literal is in pieces because a hex escape takes every hex digit that follows it: "\x1e6"
    // would be read as one escape instead of a separator and a 6.
    QTest::newRow("three") << QByteArray(
                                  "2\x1e"
                                  R"(42["a"])"
                                  "\x1e"
                                  "6")
                           << 100 << QStringList{"2", R"(42["a"])", "6"}
                           << engine::DecodeError::None;
    // An empty record stays visible, so the packet decoder can refuse it.
    QTest::newRow("trailing separator")
        << QByteArray("2\x1e") << 100 << QStringList{"2", ""} << engine::DecodeError::None;
    // A body with nothing in it is refused, not returned as a list with one empty record.
    QTest::newRow("empty body") << QByteArray() << 100 << QStringList{}
                                << engine::DecodeError::Empty;
    // The limit is inclusive and counts the whole body: 10 bytes pass with a maximum of 10, and 11
    // bytes in the next row do not.
    QTest::newRow("at the limit") << QByteArray(10, '6') << 10 << QStringList{QString(10, '6')}
                                  << engine::DecodeError::None;
    QTest::newRow("over the limit")
        << QByteArray(11, '6') << 10 << QStringList{} << engine::DecodeError::TooLarge;
}

void TestSioCodec::enginePayload() {
    QFETCH(QByteArray, body);
    QFETCH(int, maxBytes);
    QFETCH(QStringList, records);
    QFETCH(engine::DecodeError, error);
    const std::string text = s(body);
    engine::DecodeError got = engine::DecodeError::TooLarge;
    const auto split = engine::splitPayload(text, std::size_t(maxBytes), &got);
    QCOMPARE(got, error);
    // A result must be present exactly when the error is None, so callers can test either one.
    QCOMPARE(bool(split), error == engine::DecodeError::None);
    if (!split) return;
    QStringList actual;
    for (auto r : *split) actual << QString::fromStdString(std::string(r));
    QCOMPARE(actual, records);

    // Encoding the decodable records gives the body back.
    std::vector<engine::Packet> packets;
    for (auto r : *split)
        if (auto p = engine::decodePacket(r)) packets.push_back(*p);
    // The sizes differ when a record was refused. "2" followed by a trailing separator splits into
    // "2" and an empty record, of which only the first decodes; one packet cannot rebuild that
    // body, so the comparison is skipped.
    if (packets.size() == split->size()) QCOMPARE(engine::encodePayload(packets), text);
}

// maxPayload is compared for valid rows only; the 0 in the refused rows is a filler.
void TestSioCodec::handshake_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("maxPayload");
    QTest::newRow("complete")
        << QByteArray(
               R"({"sid":"abc","upgrades":["websocket"],"pingInterval":300,"pingTimeout":200,"maxPayload":5000})")
        << true << 5000;
    // The field is optional: when it is absent the parser must supply 1000000 itself instead of
    // leaving zero, which would make a useless size limit.
    QTest::newRow("no maxPayload: server default")
        << QByteArray(R"({"sid":"abc","upgrades":[],"pingInterval":300,"pingTimeout":200})") << true
        << 1000000;
    QTest::newRow("not json") << QByteArray("{sid") << false << 0;
    QTest::newRow("array") << QByteArray("[]") << false << 0;
    QTest::newRow("no sid") << QByteArray(R"({"pingInterval":300,"pingTimeout":200})") << false
                            << 0;
    QTest::newRow("empty sid") << QByteArray(R"({"sid":"","pingInterval":300,"pingTimeout":200})")
                               << false << 0;
    QTest::newRow("interval as text")
        << QByteArray(R"({"sid":"a","pingInterval":"300","pingTimeout":200})") << false << 0;
    QTest::newRow("zero timeout") << QByteArray(R"({"sid":"a","pingInterval":300,"pingTimeout":0})")
                                  << false << 0;
    // 99999999999 is valid JSON but larger than a 32-bit int can hold. It has to be refused before
    // narrowing, which would otherwise yield an unrelated interval.
    QTest::newRow("interval beyond int")
        << QByteArray(R"({"sid":"a","pingInterval":99999999999,"pingTimeout":200})") << false << 0;
    QTest::newRow("upgrades not names")
        << QByteArray(R"({"sid":"a","upgrades":[1],"pingInterval":300,"pingTimeout":200})") << false
        << 0;
    QTest::newRow("negative maxPayload")
        << QByteArray(R"({"sid":"a","pingInterval":300,"pingTimeout":200,"maxPayload":-1})")
        << false << 0;
    // The required fields are all valid, so only the 70000 nested arrays in the extra field can
    // cause the refusal. Input from the wire must not be able to choose how deep the parser goes.
    QTest::newRow("nested too deep")
        << QByteArray(R"({"sid":"a","pingInterval":300,"pingTimeout":200,"x":)") +
               QByteArray(70000, '[') + QByteArray(70000, ']') + "}"
        << false << 0;
}

void TestSioCodec::handshake() {
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QFETCH(int, maxPayload);
    std::string error;
    const auto hs = engine::parseHandshake(s(json), &error);
    QCOMPARE(bool(hs), valid);
    // The error text must be empty for an accepted handshake and filled for a refused one.
    QCOMPARE(error.empty(), valid);
    if (!hs) return;
    QVERIFY(!hs->sid.empty());
    // The interval and timeout have no columns: every valid row uses 300 and 200, and a new valid
    // row must do the same.
    QCOMPARE(hs->pingIntervalMs, 300);
    QCOMPARE(hs->pingTimeoutMs, 200);
    QCOMPARE(hs->maxPayload, maxPayload);
}

// The parts come in a fixed order: type digit, namespace ended by a comma, ack id, JSON. A missing
// namespace means "/", and the comma is not part of the name.
void TestSioCodec::socketPacketDecode_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<socketio::PacketType>("type");
    QTest::addColumn<QByteArray>("nsp");
    QTest::addColumn<int>("id");           // -1: none
    QTest::addColumn<QByteArray>("data");  // empty: none
    using T = socketio::PacketType;
    QTest::newRow("connect") << QByteArray("0") << T::Connect << QByteArray("/") << -1
                             << QByteArray();
    QTest::newRow("connect ack") << QByteArray(R"(0{"sid":"x"})") << T::Connect << QByteArray("/")
                                 << -1 << QByteArray(R"({"sid":"x"})");
    QTest::newRow("disconnect") << QByteArray("1") << T::Disconnect << QByteArray("/") << -1
                                << QByteArray();
    // The argument is a JSON string that itself contains JSON. It must stay a string with its
    // escapes, not be parsed into an object.
    QTest::newRow("event, text tick")
        << QByteArray(R"(2["zor_divi36","{\"timerBetTime\":20,\"timerStatus\":1}"])") << T::Event
        << QByteArray("/") << -1
        << QByteArray(R"(["zor_divi36","{\"timerBetTime\":20,\"timerStatus\":1}"])");
    // With "z" before "a", a JSON type that sorts its keys would swap them, and both the dump and
    // the encoded packet would differ from the wire.
    QTest::newRow("event, object keeps key order")
        << QByteArray(R"(2["t",{"z":1,"a":2}])") << T::Event << QByteArray("/") << -1
        << QByteArray(R"(["t",{"z":1,"a":2}])");
    // Only the first digit is the type: 212 reads as type 2 with ack id 12.
    QTest::newRow("event with ack id")
        << QByteArray(R"(212["e"])") << T::Event << QByteArray("/") << 12 << QByteArray(R"(["e"])");
    QTest::newRow("event on namespace") << QByteArray(R"(2/admin,["e",1])") << T::Event
                                        << QByteArray("/admin") << -1 << QByteArray(R"(["e",1])");
    QTest::newRow("namespace, ack id") << QByteArray(R"(2/admin,7["e"])") << T::Event
                                       << QByteArray("/admin") << 7 << QByteArray(R"(["e"])");
    // The comma stays although nothing follows it, and the encoder has to write it too for the
    // round trip to match.
    QTest::newRow("disconnect namespace")
        << QByteArray("1/admin,") << T::Disconnect << QByteArray("/admin") << -1 << QByteArray();
    QTest::newRow("ack") << QByteArray(R"(35[1,"x"])") << T::Ack << QByteArray("/") << 5
                         << QByteArray(R"([1,"x"])");
    QTest::newRow("connect error object")
        << QByteArray(R"(4{"message":"not allowed"})") << T::ConnectError << QByteArray("/") << -1
        << QByteArray(R"({"message":"not allowed"})");
    QTest::newRow("connect error text") << QByteArray(R"(4"nope")") << T::ConnectError
                                        << QByteArray("/") << -1 << QByteArray(R"("nope")");
}

void TestSioCodec::socketPacketDecode() {
    QFETCH(QByteArray, wire);
    QFETCH(socketio::PacketType, type);
    QFETCH(QByteArray, nsp);
    QFETCH(int, id);
    QFETCH(QByteArray, data);
    socketio::DecodeError error = socketio::DecodeError::BadJson;
    const auto packet = socketio::decodePacket(s(wire), &error);
    QVERIFY(packet);
    QCOMPARE(error, socketio::DecodeError::None);
    QCOMPARE(packet->type, type);
    QCOMPARE(packet->nsp, s(nsp));
    QCOMPARE(packet->id.has_value(), id >= 0);
    if (id >= 0) QCOMPARE(*packet->id, std::uint64_t(id));
    QCOMPARE(packet->data.has_value(), !data.isEmpty());
    // dump() writes compact JSON, so the rows must be written without spaces between tokens, or
    // neither this nor the re-encoding below would match.
    if (packet->data) QCOMPARE(packet->data->dump(), s(data));
    QCOMPARE(socketio::encodePacket(*packet), s(wire));
}

// The rows separate text that is not JSON (BadJson) from JSON of the wrong shape for its packet
// type (InvalidPayload).
void TestSioCodec::socketPacketMalformed_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<socketio::DecodeError>("error");
    using E = socketio::DecodeError;
    QTest::newRow("empty") << QByteArray() << E::Empty;
    QTest::newRow("type 7") << QByteArray(R"(7["e"])") << E::UnknownType;
    QTest::newRow("letter") << QByteArray(R"(x["e"])") << E::UnknownType;
    QTest::newRow("binary event") << QByteArray(R"(51-["e",{"_placeholder":true,"num":0}])")
                                  << E::BinaryUnsupported;
    QTest::newRow("binary ack") << QByteArray(R"(61-3[{"_placeholder":true,"num":0}])")
                                << E::BinaryUnsupported;
    QTest::newRow("broken json") << QByteArray(R"(2["e",)") << E::BadJson;
    // An ordinary literal is used here because a raw string would keep \xff as four characters
    // instead of one invalid byte.
    QTest::newRow("invalid utf-8") << QByteArray("2[\"\xff\"]") << E::BadJson;
    QTest::newRow("event not an array") << QByteArray(R"(2{"e":1})") << E::InvalidPayload;
    QTest::newRow("event without name") << QByteArray("2[]") << E::InvalidPayload;
    QTest::newRow("event name not text") << QByteArray("2[1]") << E::InvalidPayload;
    QTest::newRow("event without payload") << QByteArray("2") << E::InvalidPayload;
    QTest::newRow("disconnect with data") << QByteArray(R"(1{"a":1})") << E::InvalidPayload;
    QTest::newRow("connect with array") << QByteArray("0[]") << E::InvalidPayload;
    QTest::newRow("connect error without data") << QByteArray("4") << E::InvalidPayload;
    // An event may go without an ack id, but an ack has to name the event it answers.
    QTest::newRow("ack without id") << QByteArray("3[]") << E::BadAckId;
    // The 2 is the type and the nines are the id. They exceed an unsigned 64-bit integer, and a
    // wrapped value could match some other pending id.
    QTest::newRow("ack id overflow")
        << QByteArray(R"(299999999999999999999999["e"])") << E::BadAckId;
    QTest::newRow("namespace too short") << QByteArray(R"(2/,["e"])") << E::BadNamespace;
}

void TestSioCodec::socketPacketMalformed() {
    QFETCH(QByteArray, wire);
    QFETCH(socketio::DecodeError, error);
    socketio::DecodeError got = socketio::DecodeError::None;
    QVERIFY(!socketio::decodePacket(s(wire), &got));
    QCOMPARE(got, error);
}

void TestSioCodec::socketPacketEncode() {
    // Arguments go out as they are: text stays text, objects keep their key order, and text
    // that is not UTF-8 is written with replacement characters instead of throwing.
    Json object = Json::object();
    // "user_id" is inserted before "a", so the expected text also shows that insertion order, not
    // alphabetical order, is what goes out.
    object["user_id"] = "42";
    object["a"] = nullptr;
    QCOMPARE(socketio::encodeEvent("getDeviceId", {object}),
             std::string(R"(2["getDeviceId",{"user_id":"42","a":null}])"));
    QCOMPARE(socketio::encodeEvent("t", {Json("x"), Json(1), Json(2.5), Json(true)}),
             std::string(R"(2["t","x",1,2.5,true])"));
    // The lone 0xff byte becomes U+FFFD, which is ef bf bd in UTF-8.
    QCOMPARE(socketio::encodeEvent("bad", {Json(std::string("\xff"))}),
             std::string("2[\"bad\",\"\xef\xbf\xbd\"]"));
    // Only the type is set. The default namespace is left out of the text, as are the absent id
    // and data, so a single digit remains.
    socketio::Packet connect;
    connect.type = socketio::PacketType::Connect;
    QCOMPARE(socketio::encodePacket(connect), std::string("0"));
}

namespace {
// Gives exactly `depth` array levels around `inner`: nested(2) is [[]] and nested(2, "1") is
// [[1]].
QByteArray nested(int depth, const QByteArray& inner = {}) {
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}
}  // namespace

void TestSioCodec::socketPacketDepthAndFilter_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QStringList>("wanted");   // handled event names; empty: no filter
    QTest::addColumn<QByteArray>("expected");  // the decoded data's JSON, or "error <n>"
    // The error's number is put in the text the same way as in the test below, so a single column
    // can expect either JSON or a refusal.
    const QByteArray tooDeep = "error " + QByteArray::number(int(socketio::DecodeError::TooDeep));
    const QByteArray badJson = "error " + QByteArray::number(int(socketio::DecodeError::BadJson));
    // Taken from the client's constant, so the two boundary rows move with it: nested(bound - 1)
    // plus the packet's array makes exactly `bound` levels, and nested(bound) makes one too many.
    const int bound = sio::kMaxJsonDepth;
    // The packet's own array is the first level.
    QTest::newRow("at the bound") << "2[\"t\"," + nested(bound - 1) + "]" << QStringList()
                                  << "[\"t\"," + nested(bound - 1) + "]";
    QTest::newRow("one past the bound")
        << "2[\"t\"," + nested(bound) + "]" << QStringList() << tooDeep;
    QTest::newRow("70000 deep") << "2[\"t\"," + nested(70000) + "]" << QStringList() << tooDeep;
    // Objects must count as levels just like arrays. 70000 / 6 + 1 is 11667: that many spaces are
    // each replaced by an opening {"a": and matched by as many closing braces.
    QTest::newRow("deep objects") << "2[\"t\"," +
                                         QByteArray(70000 / 6 + 1, ' ').replace(" ", "{\"a\":") +
                                         "1" + QByteArray(70000 / 6 + 1, '}') + "]"
                                  << QStringList() << tooDeep;
    // The escaped quote between the two runs matters: a depth count that took it for the end of
    // the string would start counting the 200 braces after it.
    QTest::newRow("brackets inside strings do not count")
        << "2[\"t\",\"" + QByteArray(200, '[') + "\\\"" + QByteArray(200, '{') + "\"]"
        << QStringList()
        << "[\"t\",\"" + QByteArray(200, '[') + "\\\"" + QByteArray(200, '{') + "\"]";
    QTest::newRow("handled event past the bound")
        << "2[\"t\"," + nested(70000) + "]" << QStringList{"t"} << tooDeep;
    // Only the name comes back. The arguments are dropped, so their 70000 levels raise no error,
    // unlike the row above where the same nesting belongs to a wanted event.
    QTest::newRow("unhandled event is not decoded")
        << "2[\"other\"," + nested(70000) + ",{\"a\":1}]" << QStringList{"t"}
        << QByteArray(R"(["other"])");
    QTest::newRow("unhandled name with escapes")
        << QByteArray(R"(2["o\"x\u0041",1])") << QStringList{"t"} << QByteArray(R"(["o\"xA"])");
    // Skipping the arguments does not skip the syntax check: the text breaks off inside an array
    // and is refused although nobody handles the event.
    QTest::newRow("unhandled event must still be JSON")
        << QByteArray(R"(2["other",[1,)") << QStringList{"t"} << badJson;
}

void TestSioCodec::socketPacketDepthAndFilter() {
    QFETCH(QByteArray, wire);
    QFETCH(QStringList, wanted);
    QFETCH(QByteArray, expected);
    socketio::EventFilter filter;
    // Without wanted names the filter stays an empty function, which the decoder must take as
    // "decode every event".
    if (!wanted.isEmpty()) {
        filter = [wanted](std::string_view name) {
            // A string_view need not end in a zero byte, so the length has to be passed along.
            return wanted.contains(QString::fromUtf8(name.data(), qsizetype(name.size())));
        };
    }
    socketio::DecodeError error = socketio::DecodeError::None;
    const auto packet = socketio::decodePacket(s(wire), &error, filter);
    // The data can be read without a check because the rows are all events, and an event without a
    // payload is refused. The error is looked at only when there is no packet.
    const std::string got = packet ? packet->data->dump() : "error " + std::to_string(int(error));
    QCOMPARE(got, s(expected));
}

// The undisturbed delay is base * 2^attempt, limited to max: attempt 2 gives 1000 * 4 = 4000, and
// attempt 3 would give 8000 but is held at 5000. A factor of 0 makes the random value irrelevant.
void TestSioCodec::backoff_data() {
    QTest::addColumn<int>("attempt");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("max");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("random");
    QTest::addColumn<int>("expected");
    QTest::newRow("first, no jitter") << 0 << 1000 << 5000 << 0.0 << 0.7 << 1000;
    QTest::newRow("doubles") << 2 << 1000 << 5000 << 0.0 << 0.7 << 4000;
    QTest::newRow("capped") << 3 << 1000 << 5000 << 0.0 << 0.7 << 5000;
    // r = 0.25: floor(2.5) = 2 is even, so the deviation floor(0.25 * 0.5 * 1000) = 125 is taken
    // off.
    QTest::newRow("jitter down") << 0 << 1000 << 5000 << 0.5 << 0.25 << 875;
    // r = 0.35: floor(3.5) = 3 is odd, so floor(0.35 * 0.5 * 2000) = 350 is added.
    QTest::newRow("jitter up") << 1 << 1000 << 5000 << 0.5 << 0.35 << 2350;
    // floor(9.5) = 9 is odd, so floor(0.95 * 0.5 * 4000) = 1900 is added; the sum of 5900 is then
    // cut to 5000. The cap therefore has to hold after the jitter as well.
    QTest::newRow("jitter up is capped") << 2 << 1000 << 5000 << 0.5 << 0.95 << 5000;
    // The failure behind reconnect storms: 2^attempt overflowing into a zero delay.
    QTest::newRow("attempt 31") << 31 << 1000 << 5000 << 0.5 << 0.95 << 5000;
    // Here r = 0.25 takes the deviation off, yet the result is still the maximum, because the
    // jitter applies to the huge uncapped delay. Capping first would give 5000 - 625 = 4375.
    QTest::newRow("attempt 64") << 64 << 1000 << 5000 << 0.5 << 0.25 << 5000;
    // 2^1100 is beyond the range of a double and becomes infinity, and a factor of 0 times
    // infinity is NaN. The result must still be the maximum.
    QTest::newRow("attempt 1100") << 1100 << 1000 << 5000 << 0.0 << 0.0 << 5000;
    QTest::newRow("attempt INT_MAX")
        << std::numeric_limits<int>::max() << 1000 << 5000 << 0.5 << 0.5 << 5000;
    // With max equal to base the growth is cut off at once: 1000 * 16 is held at 1000.
    QTest::newRow("fixed delay (max = base)") << 4 << 1000 << 1000 << 0.0 << 0.3 << 1000;
    // Doubling zero leaves zero, so a base of 0 means no delay whatever the attempt or jitter.
    QTest::newRow("zero base") << 5 << 0 << 5000 << 0.5 << 0.5 << 0;
    // The factor counts as 1: floor(3.5) = 3 is odd, so 350 is added. Unclamped, 7 would add 2450.
    QTest::newRow("factor above 1 clamped") << 0 << 1000 << 5000 << 7.0 << 0.35 << 1350;
    // A random value that is not a number must leave the plain delay, with no jitter in either
    // direction.
    QTest::newRow("NaN random") << 0 << 1000 << 5000 << 0.5 << std::nan("") << 1000;
}

// The random number is an argument rather than drawn inside the function, which is what lets the
// rows expect exact delays.
void TestSioCodec::backoff() {
    QFETCH(int, attempt);
    QFETCH(int, base);
    QFETCH(int, max);
    QFETCH(double, factor);
    QFETCH(double, random);
    QFETCH(int, expected);
    QCOMPARE(backoffDelayMs(attempt, base, max, factor, random), expected);
}

// Runs the slots without creating an application object, so a test added here cannot rely on an
// event loop, timers or sockets.
QTEST_APPLESS_MAIN(TestSioCodec)
#include "tst_sio_codec.moc"
