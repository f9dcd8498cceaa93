// Cost of the Socket.IO client's codecs on the packets the game screens receive every second.
#include "bench_main.h"

#include "sio/engine_packet.h"
#include "sio/socket_packet.h"

#include <benchmark/benchmark.h>

namespace {

const std::string kTick = R"(42["zor_divi36","{\"timerBetTime\":20,\"timerStatus\":1}"])";

// Whether a decoded Socket.IO packet is the tick event with its one text argument.
bool isTick(const std::optional<sio::socketio::Packet>& packet) {
    return packet && packet->type == sio::socketio::PacketType::Event && packet->data &&
           packet->data->is_array() && packet->data->size() == 2 &&
           (*packet->data)[0] == "zor_divi36" && (*packet->data)[1].is_string();
}

// One websocket frame of a timer tick: Engine.IO packet, then the Socket.IO event inside it.
void BM_DecodeTickFrame(benchmark::State& state) {
    std::int64_t decoded = 0;
    for (auto _ : state) {
        auto engine = sio::engine::decodePacket(kTick);
        if (!engine) continue;
        auto packet = sio::socketio::decodePacket(engine->data);
        benchmark::DoNotOptimize(packet);
        if (isTick(packet)) ++decoded;
    }
    if (decoded != state.iterations())
        return state.SkipWithError("a frame did not decode to the tick");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kTick.size()));
}
BENCHMARK(BM_DecodeTickFrame);

// A polling body carrying several ticks and a ping, split and decoded.
void BM_DecodePollingBody(benchmark::State& state) {
    std::string body = "2";
    for (int i = 0; i < state.range(0); ++i) body += '\x1e' + kTick;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        auto records = sio::engine::splitPayload(body, 1'000'000);
        if (!records) continue;
        for (auto r : *records) {
            auto engine = sio::engine::decodePacket(r);
            if (engine && engine->type == sio::engine::PacketType::Message) {
                auto packet = sio::socketio::decodePacket(engine->data);
                benchmark::DoNotOptimize(packet);
                if (isTick(packet)) ++ticks;
            }
        }
    }
    if (ticks != state.iterations() * state.range(0))
        return state.SkipWithError("the body did not decode to its ticks");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DecodePollingBody)->Arg(1)->Arg(10);

// The one emit the client makes: "getDeviceId" with a small object.
void BM_EncodeEmit(benchmark::State& state) {
    sio::Json arg = sio::Json::object();
    arg["user_id"] = "12345";
    const std::vector<sio::Json> args{arg};
    const std::string expected = R"(42["getDeviceId",{"user_id":"12345"}])";
    std::int64_t right = 0;
    for (auto _ : state) {
        auto text = sio::engine::encodePacket(
            {sio::engine::PacketType::Message, sio::socketio::encodeEvent("getDeviceId", args)});
        benchmark::DoNotOptimize(text);
        if (text == expected) ++right;
    }
    if (right != state.iterations()) state.SkipWithError("the emit was not encoded as expected");
}
BENCHMARK(BM_EncodeEmit);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return runBenchmarksFailingOnError();
}
