/*
 * Converts between Packet values and their text form. Decoding moves one position from left to
 * right over type digit, namespace, ack id and JSON, and stops at the first step that fails with
 * that step's error code. The shape of the payload is checked last, once type and JSON are both
 * known. An event refused by the caller's filter leaves early, reduced to its name.
 */
#include "sio/socket_packet.h"

#include <cctype>

namespace sio::socketio {

namespace {

std::string dumpJson(const Json& value) {
    // The indent of -1 gives compact output on one line, and the false leaves non-ASCII characters
    // as UTF-8 instead of escaping them.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool isDigit(char c) {
    // Takes any byte: a char above 127 may be negative, and std::isdigit has no defined result for
    // that.
    return c >= '0' && c <= '9';
}

// Which JSON shapes each packet type may carry.
bool payloadValid(PacketType type, const std::optional<Json>& data) {
    switch (type) {
        case PacketType::Connect:
            return !data || data->is_object();
        case PacketType::Disconnect:
            return !data;
        case PacketType::Event:
            // The order matters: reading element 0 of an empty array through a const value is
            // undefined.
            return data && data->is_array() && !data->empty() && (*data)[0].is_string();
        case PacketType::Ack:
            return data && data->is_array();
        case PacketType::ConnectError:
            return data && (data->is_object() || data->is_string());
        case PacketType::BinaryEvent:
        case PacketType::BinaryAck:
            return false;
    }
    return false;
}

// The name of an event packet's payload, `["name", ...`, read without decoding what follows it;
// nothing when the payload does not start that way (the full decode then tells what is wrong).
std::optional<std::string> eventName(std::string_view json) {
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < json.size() &&
               (json[pos] == ' ' || json[pos] == '\t' || json[pos] == '\n' || json[pos] == '\r'))
            ++pos;
    };
    skipBlanks();
    if (pos >= json.size() || json[pos] != '[') return std::nullopt;
    ++pos;
    skipBlanks();
    if (pos >= json.size() || json[pos] != '"') return std::nullopt;
    // Points at the opening quote, so that the slice parsed below is a complete JSON string. In
    // ["chat",1] start is 1 and the closing quote is at 6, which gives the six characters "chat"
    // with its quotes.
    const std::size_t start = pos++;
    for (bool escaped = false; pos < json.size(); ++pos) {
        if (escaped) {
            escaped = false;
        } else if (json[pos] == '\\') {
            escaped = true;
        } else if (json[pos] == '"') {
            // Parsing the slice resolves escapes, so the filter sees the same name a full decode
            // would give. A bad escape yields a discarded value, and the caller falls back to the
            // full decode.
            const auto name = Json::parse(json.substr(start, pos + 1 - start), nullptr, false);
            if (!name.is_string()) return std::nullopt;
            return name.get<std::string>();
        }
    }
    return std::nullopt;
}

}  // namespace

const char* describe(DecodeError error) {
    switch (error) {
        case DecodeError::None:
            return "no error";
        case DecodeError::Empty:
            return "empty packet";
        case DecodeError::UnknownType:
            return "unknown Socket.IO packet type";
        case DecodeError::BinaryUnsupported:
            return "binary Socket.IO packets are not supported";
        case DecodeError::BadNamespace:
            return "malformed namespace";
        case DecodeError::BadAckId:
            return "malformed ack id";
        case DecodeError::BadJson:
            return "payload is not valid JSON";
        case DecodeError::InvalidPayload:
            return "payload has the wrong shape for its packet type";
        case DecodeError::TooDeep:
            return "payload nests too deep";
    }
    return "unknown error";
}

std::string encodePacket(const Packet& packet) {
    std::string out;
    out.push_back(static_cast<char>('0' + static_cast<int>(packet.type)));
    // The root namespace is left out, as the decoder assumes it when no slash follows the type. An
    // event 7 on /admin becomes 2/admin,7["a"], while on the root it is 27["a"].
    if (!packet.nsp.empty() && packet.nsp != "/") {
        out += packet.nsp;
        out.push_back(',');
    }
    if (packet.id) out += std::to_string(*packet.id);
    if (packet.data) out += dumpJson(*packet.data);
    return out;
}

std::string encodeEvent(std::string_view event, const std::vector<Json>& args) {
    Json array = Json::array();
    array.push_back(std::string(event));
    // Each argument stays one element: an array argument is nested, not spread out.
    for (const auto& a : args) array.push_back(a);
    return encodePacket(Packet{PacketType::Event, "/", std::nullopt, std::move(array)});
}

std::optional<Packet> decodePacket(std::string_view text, DecodeError* error,
                                   const EventFilter& wanted) {
    auto fail = [error](DecodeError e) -> std::optional<Packet> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (text.empty()) return fail(DecodeError::Empty);
    const char first = text.front();
    // Keeps the cast below within the enumerators, 0 to 6.
    if (first < '0' || first > '6') return fail(DecodeError::UnknownType);
    Packet packet;
    packet.type = static_cast<PacketType>(first - '0');
    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck)
        return fail(DecodeError::BinaryUnsupported);

    std::size_t pos = 1;
    if (pos < text.size() && text[pos] == '/') {
        const std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) {
            // "41/admin" is a complete packet: a namespace with nothing after it.
            packet.nsp = std::string(text.substr(pos));
            pos = text.size();
        } else {
            packet.nsp = std::string(text.substr(pos, comma - pos));
            pos = comma + 1;
        }
        // A slash with no name after it, as in 2/,["a"], fails here.
        if (packet.nsp.size() < 2) return fail(DecodeError::BadNamespace);
    }

    // Digits directly after the type or namespace are the ack id: 212["a"] is type 2 with id 12.
    // Without digits the id stays unset, which differs from an id of 0.
    const std::size_t idStart = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    if (pos > idStart) {
        // Ack ids are counters; more than 15 digits is garbage and would overflow.
        if (pos - idStart > 15) return fail(DecodeError::BadAckId);
        std::uint64_t id = 0;
        for (std::size_t i = idStart; i < pos; ++i) id = id * 10 + (text[i] - '0');
        packet.id = id;
    }

    if (pos < text.size()) {
        const std::string_view payload = text.substr(pos);
        if (packet.type == PacketType::Event && wanted) {
            // A name that cannot be read is not put to the filter; the full decode below then
            // finds the error.
            if (auto name = eventName(payload); name && !wanted(*name)) {
                // Nobody listens: the packet must still be JSON, as for any other, but nothing
                // of its arguments is built, however large or deep they are.
                if (!Json::accept(payload)) return fail(DecodeError::BadJson);
                // The one-element array already has the shape payloadValid() asks of an event, so
                // that check can be skipped. An ack id read earlier stays in the packet.
                packet.data = Json::array({std::move(*name)});
                if (error) *error = DecodeError::None;
                return packet;
            }
        }
        // Checked apart from the parse, so that the caller can tell the two errors apart: Manager
        // keeps its session on TooDeep but ends it on BadJson.
        if (!jsonDepthWithin(payload)) return fail(DecodeError::TooDeep);
        auto json = Json::parse(payload, nullptr, false);
        if (json.is_discarded()) return fail(DecodeError::BadJson);
        packet.data = std::move(json);
    }
    if (!payloadValid(packet.type, packet.data)) return fail(DecodeError::InvalidPayload);
    // An ack without an id names no request it could answer, so 3["ok"] fails although its payload
    // is well formed.
    if (packet.type == PacketType::Ack && !packet.id) return fail(DecodeError::BadAckId);
    // Overwrites whatever the caller's variable held from an earlier call.
    if (error) *error = DecodeError::None;
    return packet;
}

}  // namespace sio::socketio
