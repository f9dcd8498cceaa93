// The live timer tick. The server sends each tick as JSON text in the first argument of an
// event; the input is that text. It travels the way the channel receives it: inside a Socket.IO
// event packet, decoded by the packet codec, its first argument handed to decodeTick in both
// payload modes the games use.

#include "app/net/timer_tick.h"
#include "fuzz_json.h"
#include "sio/socket_packet.h"

using kavra::decodeTick;
using kavra::Json;
using kavra::TickPayload;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(kavra::fuzz::bytes(data, size));

    const auto packet =
        sio::socketio::decodePacket(sio::socketio::encodeEvent("zor_divi36", {Json(text)}));
    // Whatever the text, the event the client itself encodes must decode again.
    KAVRA_FUZZ_CHECK(packet && packet->data && packet->data->size() == 2);
    const Json& argument = (*packet->data)[1];
    KAVRA_FUZZ_CHECK(argument.is_string());

    const auto tick = decodeTick(argument, TickPayload::TextOnly);
    // Text reads the same in both modes: only an already decoded object tells them apart.
    KAVRA_FUZZ_CHECK(decodeTick(argument, TickPayload::TextOrObject) == tick);
    if (tick) {
        // A decoded tick written back the way the server writes it decodes to the same tick.
        Json again = Json::object();
        again["timerBetTime"] = tick->timerBetTime;
        again["timerStatus"] = tick->timerStatus;
        KAVRA_FUZZ_CHECK(decodeTick(Json(again.dump()), TickPayload::TextOnly) == tick);
    }
    // A dropped tick is logged in its compact form.
    (void)kavra::json::dumpCompact(argument);
    // Text that is not UTF-8 is written with replacement characters on the way; the rest
    // reaches the decoder unchanged, so the packet adds nothing.
    if (argument.get_ref<const std::string&>() != text) return 0;
    KAVRA_FUZZ_CHECK(decodeTick(Json(text), TickPayload::TextOnly) == tick);

    // The same text, had the server sent it as an object instead.
    if (const auto value = kavra::fuzz::parseJson(text)) {
        KAVRA_FUZZ_CHECK(!decodeTick(*value, TickPayload::TextOnly) || value->is_string());
        if (value->is_object())
            KAVRA_FUZZ_CHECK(decodeTick(*value, TickPayload::TextOrObject) == tick);
    } else {
        KAVRA_FUZZ_CHECK(!tick);
    }
    return 0;
}
