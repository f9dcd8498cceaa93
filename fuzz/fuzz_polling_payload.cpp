// A polling response body, taken the way the polling transport and the manager take it: split
// into records at the record separator, each record an Engine.IO packet, each message packet's
// data a Socket.IO packet, and an open packet's data the handshake.

#include "fuzz_target.h"
#include "sio/engine_packet.h"
#include "sio/socket_packet.h"

#include <algorithm>

using namespace sio;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = kavra::fuzz::bytes(data, size);

    // The limit: a body of exactly the allowed size passes, one byte more does not.
    engine::DecodeError error = engine::DecodeError::None;
    if (!body.empty()) {
        KAVRA_FUZZ_CHECK(!engine::splitPayload(body, body.size() - 1, &error));
        KAVRA_FUZZ_CHECK(error == engine::DecodeError::TooLarge);
    }
    error = engine::DecodeError::TooLarge;
    const auto records = engine::splitPayload(body, body.size(), &error);
    if (body.empty()) {
        KAVRA_FUZZ_CHECK(!records && error == engine::DecodeError::Empty);
        return 0;
    }
    KAVRA_FUZZ_CHECK(records && error == engine::DecodeError::None);

    // Every byte lands in exactly one record: one more record than separators, none holding a
    // separator, and joined again they are the body.
    const auto separators =
        static_cast<std::size_t>(std::count(body.begin(), body.end(), engine::kRecordSeparator));
    KAVRA_FUZZ_CHECK(records->size() == separators + 1);
    std::string joined;
    for (std::size_t i = 0; i < records->size(); ++i) {
        const std::string_view record = (*records)[i];
        KAVRA_FUZZ_CHECK(record.find(engine::kRecordSeparator) == std::string_view::npos);
        // The records are views into the body, not copies that could outlive it wrongly.
        KAVRA_FUZZ_CHECK(record.data() >= body.data() &&
                         record.data() + record.size() <= body.data() + body.size());
        if (i > 0) joined.push_back(engine::kRecordSeparator);
        joined.append(record);
    }
    KAVRA_FUZZ_CHECK(joined == body);

    std::vector<engine::Packet> packets;
    for (const std::string_view record : *records) {
        auto packet = engine::decodePacket(record);
        if (!packet) continue;
        if (packet->type == engine::PacketType::Open) {
            (void)engine::parseHandshake(packet->data);
        } else if (packet->type == engine::PacketType::Message) {
            socketio::DecodeError sioError = socketio::DecodeError::None;
            const auto sioPacket = socketio::decodePacket(packet->data, &sioError);
            KAVRA_FUZZ_CHECK(bool(sioPacket) == (sioError == socketio::DecodeError::None));
        }
        packets.push_back(std::move(*packet));
    }
    // A body whose records all decode encodes back to itself.
    if (packets.size() == records->size()) KAVRA_FUZZ_CHECK(engine::encodePayload(packets) == body);
    return 0;
}
