#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Engine.IO v4 packet codec. Pure functions over UTF-8 text; no Qt types, no state.
namespace sio::engine {

enum class PacketType : std::uint8_t { Open = 0, Close, Ping, Pong, Message, Upgrade, Noop };

struct Packet {
    PacketType type = PacketType::Noop;
    std::string data;
    friend bool operator==(const Packet&, const Packet&) = default;
};

enum class DecodeError {
    None,
    Empty,              // a packet or payload without any character
    UnknownType,        // first character is not 0..6
    BinaryUnsupported,  // "b" + base64: this client carries text only
    TooLarge,           // more bytes than the caller allows
};

const char* describe(DecodeError error);

// The single record separator between packets of one polling body.
inline constexpr char kRecordSeparator = '\x1e';

std::string encodePacket(const Packet& packet);
std::optional<Packet> decodePacket(std::string_view text, DecodeError* error = nullptr);

// A polling body: the encoded packets joined by the record separator.
std::string encodePayload(const std::vector<Packet>& packets);
// Splits a polling body into its records (each still to be decoded). An empty body or one
// larger than maxBytes is refused.
std::optional<std::vector<std::string_view>> splitPayload(std::string_view body,
                                                          std::size_t maxBytes,
                                                          DecodeError* error = nullptr);

// The data of the open packet.
struct Handshake {
    std::string sid;
    std::vector<std::string> upgrades;
    int pingIntervalMs = 0;
    int pingTimeoutMs = 0;
    std::int64_t maxPayload = 1'000'000;
    friend bool operator==(const Handshake&, const Handshake&) = default;
};

// Checks every member: a non-empty sid, positive times within a day, a list of strings for the
// upgrades and a non-negative maxPayload (1 000 000 when absent, the server default).
std::optional<Handshake> parseHandshake(std::string_view data, std::string* error = nullptr);

}  // namespace sio::engine
