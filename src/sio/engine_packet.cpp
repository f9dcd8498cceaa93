#include "sio/engine_packet.h"

#include "sio/sio_json.h"

#include <nlohmann/json.hpp>

namespace sio::engine {

const char* describe(DecodeError error) {
    switch (error) {
        case DecodeError::None:
            return "no error";
        case DecodeError::Empty:
            return "empty packet";
        case DecodeError::UnknownType:
            return "unknown Engine.IO packet type";
        case DecodeError::BinaryUnsupported:
            return "binary Engine.IO packets are not supported";
        case DecodeError::TooLarge:
            return "payload larger than allowed";
    }
    return "unknown error";
}

// The type becomes one leading digit, so a Message (4) with data "hi" is written as "4hi".
std::string encodePacket(const Packet& packet) {
    std::string out;
    out.reserve(packet.data.size() + 1);
    out.push_back(static_cast<char>('0' + static_cast<int>(packet.type)));
    out += packet.data;
    return out;
}

// Reverses encodePacket(): "2probe" gives a Ping with data "probe", and a lone digit gives empty
// data. The test for 'b' comes before the range test, which would otherwise report it as an
// unknown type.
std::optional<Packet> decodePacket(std::string_view text, DecodeError* error) {
    auto fail = [error](DecodeError e) -> std::optional<Packet> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (text.empty()) return fail(DecodeError::Empty);
    const char first = text.front();
    if (first == 'b') return fail(DecodeError::BinaryUnsupported);
    if (first < '0' || first > '6') return fail(DecodeError::UnknownType);
    if (error) *error = DecodeError::None;
    return Packet{static_cast<PacketType>(first - '0'), std::string(text.substr(1))};
}

std::string encodePayload(const std::vector<Packet>& packets) {
    std::string out;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        if (i > 0) out.push_back(kRecordSeparator);
        out += encodePacket(packets[i]);
    }
    return out;
}

// The records are views into body, so the caller must keep its storage alive while using them. A
// trailing separator yields a final empty record, which decodePacket() then refuses as Empty.
std::optional<std::vector<std::string_view>> splitPayload(std::string_view body,
                                                          std::size_t maxBytes,
                                                          DecodeError* error) {
    auto fail = [error](DecodeError e) -> std::optional<std::vector<std::string_view>> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (body.empty()) return fail(DecodeError::Empty);
    if (body.size() > maxBytes) return fail(DecodeError::TooLarge);
    std::vector<std::string_view> records;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = body.find(kRecordSeparator, start);
        records.push_back(body.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (error) *error = DecodeError::None;
    return records;
}

std::optional<Handshake> parseHandshake(std::string_view data, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<Handshake> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!jsonDepthWithin(data)) return fail("open packet nests too deep");
    const auto doc = nlohmann::json::parse(data, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("open packet is not a JSON object");

    Handshake hs;
    const auto sid = doc.find("sid");
    if (sid == doc.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty())
        return fail("open packet has no sid");
    hs.sid = sid->get<std::string>();

    // Times feed QTimer (int milliseconds); anything beyond a day is a broken server.
    constexpr std::int64_t kMaxMs = 24LL * 3600 * 1000;
    auto readMs = [&doc](const char* key, int& out) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer()) return false;
        const auto v = it->get<std::int64_t>();
        if (v <= 0 || v > kMaxMs) return false;
        out = static_cast<int>(v);
        return true;
    };
    if (!readMs("pingInterval", hs.pingIntervalMs))
        return fail("open packet has no valid pingInterval");
    if (!readMs("pingTimeout", hs.pingTimeoutMs))
        return fail("open packet has no valid pingTimeout");

    if (const auto up = doc.find("upgrades"); up != doc.end()) {
        if (!up->is_array()) return fail("open packet upgrades is not a list");
        for (const auto& u : *up) {
            if (!u.is_string()) return fail("open packet upgrades is not a list of names");
            hs.upgrades.push_back(u.get<std::string>());
        }
    }
    if (const auto mp = doc.find("maxPayload"); mp != doc.end()) {
        if (!mp->is_number_integer() || mp->get<std::int64_t>() < 0)
            return fail("open packet has an invalid maxPayload");
        hs.maxPayload = mp->get<std::int64_t>();
    }
    return hs;
}

}  // namespace sio::engine
