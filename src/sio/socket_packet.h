#pragma once

#include "sio/sio_json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Socket.IO v5 packet codec: <type>[<attachments>-][<namespace>,][<ack id>][JSON].
// Pure functions; the text is what travels inside one Engine.IO message packet.
namespace sio::socketio {

enum class PacketType : std::uint8_t {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

struct Packet {
    PacketType type = PacketType::Event;
    std::string nsp = "/";
    std::optional<std::uint64_t> id;
    std::optional<Json> data;
    friend bool operator==(const Packet&, const Packet&) = default;
};

enum class DecodeError {
    None,
    Empty,
    UnknownType,        // first character is not 0..6
    BinaryUnsupported,  // 5 and 6 need attachments; this client carries text only
    BadNamespace,       // a "/" namespace without the closing ","
    BadAckId,           // an ack id too long to be a sane number
    BadJson,            // the rest is not JSON
    InvalidPayload,     // JSON of the wrong shape for the packet type
    TooDeep,            // JSON nested deeper than kMaxJsonDepth
};

// Decides from an event's name whether its arguments are wanted at all.
using EventFilter = std::function<bool(std::string_view name)>;

const char* describe(DecodeError error);

// Strings that are not valid UTF-8 are written with replacement characters instead of failing.
std::string encodePacket(const Packet& packet);
// With `wanted`, an event whose name it refuses is checked to be JSON but its arguments are never
// built: its data holds the name alone. Nesting deeper than kMaxJsonDepth fails with TooDeep,
// except in such an unwanted event, whose arguments are never built.
std::optional<Packet> decodePacket(std::string_view text, DecodeError* error = nullptr,
                                   const EventFilter& wanted = {});

// Convenience for the common case: 42["event",args...] on the root namespace.
std::string encodeEvent(std::string_view event, const std::vector<Json>& args);

}  // namespace sio::socketio
