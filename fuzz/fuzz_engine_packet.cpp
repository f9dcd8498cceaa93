// One Engine.IO packet, as a WebSocket text frame or one record of a polling body carries it,
// and the handshake an open packet holds.

#include "fuzz_target.h"
#include "sio/engine_packet.h"

#include <cstring>

using namespace sio::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = kavra::fuzz::bytes(data, size);

    DecodeError error = DecodeError::TooLarge;
    const auto packet = decodePacket(text, &error);
    KAVRA_FUZZ_CHECK(bool(packet) == (error == DecodeError::None));
    KAVRA_FUZZ_CHECK(describe(error) && std::strlen(describe(error)) > 0);
    if (!packet) {
        KAVRA_FUZZ_CHECK(error != DecodeError::TooLarge);
        KAVRA_FUZZ_CHECK((error == DecodeError::Empty) == text.empty());
        KAVRA_FUZZ_CHECK((error == DecodeError::BinaryUnsupported) ==
                         (!text.empty() && text.front() == 'b'));
        return 0;
    }
    // The type is the first character and the data the rest, so encoding gives the text back.
    KAVRA_FUZZ_CHECK(static_cast<int>(packet->type) <= static_cast<int>(PacketType::Noop));
    KAVRA_FUZZ_CHECK(encodePacket(*packet) == text);

    if (packet->type == PacketType::Open) {
        std::string why;
        const auto handshake = parseHandshake(packet->data, &why);
        KAVRA_FUZZ_CHECK(bool(handshake) == why.empty());
        if (handshake) {
            // What the session feeds its timers and its payload limit must be in range.
            constexpr int kDayMs = 24 * 3600 * 1000;
            KAVRA_FUZZ_CHECK(!handshake->sid.empty());
            KAVRA_FUZZ_CHECK(handshake->pingIntervalMs > 0 && handshake->pingIntervalMs <= kDayMs);
            KAVRA_FUZZ_CHECK(handshake->pingTimeoutMs > 0 && handshake->pingTimeoutMs <= kDayMs);
            KAVRA_FUZZ_CHECK(handshake->maxPayload >= 0);
        }
    }
    return 0;
}
