// One Socket.IO packet, the text of an Engine.IO message packet.

#include "fuzz_json.h"
#include "sio/socket_packet.h"

#include <cstring>

using namespace sio::socketio;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = kavra::fuzz::bytes(data, size);

    DecodeError error = DecodeError::BadJson;
    const auto packet = decodePacket(text, &error);
    KAVRA_FUZZ_CHECK(bool(packet) == (error == DecodeError::None));
    KAVRA_FUZZ_CHECK(describe(error) && std::strlen(describe(error)) > 0);

    // With a handler for one event only: what decodes whole decodes the same, or as its name
    // alone when nobody handles it; a packet nesting too deep is refused only where handled.
    const auto wanted = [](std::string_view name) { return name == "zor_divi36"; };
    DecodeError filteredError = DecodeError::BadJson;
    const auto filtered = decodePacket(text, &filteredError, wanted);
    KAVRA_FUZZ_CHECK(bool(filtered) == (filteredError == DecodeError::None));
    if (packet) {
        KAVRA_FUZZ_CHECK(filtered);
        const bool nameOnly = packet->type == PacketType::Event &&
                              !wanted((*packet->data)[0].get_ref<const std::string&>());
        if (nameOnly) {
            KAVRA_FUZZ_CHECK(filtered->data->size() == 1 &&
                             (*filtered->data)[0] == (*packet->data)[0]);
        } else {
            KAVRA_FUZZ_CHECK(*filtered == *packet);
        }
    } else if (filtered) {
        KAVRA_FUZZ_CHECK(filtered->type == PacketType::Event && filtered->data->size() == 1);
    }
    if (!packet) return 0;
    KAVRA_FUZZ_CHECK(!packet->data || kavra::fuzz::depthOf(*packet->data) <= sio::kMaxJsonDepth);

    // What the client acts on without further checks: an event names itself in text, an ack
    // and an error carry data, a namespace other than the root one is a path.
    switch (packet->type) {
        case PacketType::Event:
            KAVRA_FUZZ_CHECK(packet->data && packet->data->is_array() && !packet->data->empty() &&
                             (*packet->data)[0].is_string());
            break;
        case PacketType::Ack:
            KAVRA_FUZZ_CHECK(packet->id && packet->data && packet->data->is_array());
            break;
        case PacketType::ConnectError:
            KAVRA_FUZZ_CHECK(packet->data &&
                             (packet->data->is_object() || packet->data->is_string()));
            break;
        case PacketType::Connect:
            KAVRA_FUZZ_CHECK(!packet->data || packet->data->is_object());
            break;
        case PacketType::Disconnect:
            KAVRA_FUZZ_CHECK(!packet->data);
            break;
        case PacketType::BinaryEvent:
        case PacketType::BinaryAck:
            KAVRA_FUZZ_CHECK(!"binary packets are refused");
    }
    KAVRA_FUZZ_CHECK(packet->nsp == "/" || (packet->nsp.size() >= 2 && packet->nsp[0] == '/'));

    // A decoded packet encodes to text that decodes to the same packet, and that text is stable.
    const std::string wire = encodePacket(*packet);
    DecodeError againError = DecodeError::BadJson;
    const auto again = decodePacket(wire, &againError);
    KAVRA_FUZZ_CHECK(again && againError == DecodeError::None);
    KAVRA_FUZZ_CHECK(*again == *packet);
    KAVRA_FUZZ_CHECK(encodePacket(*again) == wire);
    return 0;
}
