// Cost of the Socket.IO client's codecs on the packets the game screens receive every second.
#include "sio/engine_packet.h"
#include "sio/socket_packet.h"

#include <benchmark/benchmark.h>

namespace {

const std::string kTick = R"(42["zor_divi36","{\"timerBetTime\":20,\"timerStatus\":1}"])";

// One websocket frame of a timer tick: Engine.IO packet, then the Socket.IO event inside it.
void BM_DecodeTickFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = sio::engine::decodePacket(kTick);
        auto packet = sio::socketio::decodePacket(engine->data);
        benchmark::DoNotOptimize(packet);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kTick.size()));
}
BENCHMARK(BM_DecodeTickFrame);

// A polling body carrying several ticks and a ping, split and decoded.
void BM_DecodePollingBody(benchmark::State& state) {
    std::string body = "2";
    for (int i = 0; i < state.range(0); ++i) body += '\x1e' + kTick;
    for (auto _ : state) {
        auto records = sio::engine::splitPayload(body, 1'000'000);
        for (auto r : *records) {
            auto engine = sio::engine::decodePacket(r);
            if (engine->type == sio::engine::PacketType::Message) {
                auto packet = sio::socketio::decodePacket(engine->data);
                benchmark::DoNotOptimize(packet);
            }
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DecodePollingBody)->Arg(1)->Arg(10);

// The one emit the client makes: "getDeviceId" with a small object.
void BM_EncodeEmit(benchmark::State& state) {
    sio::Json arg = sio::Json::object();
    arg["user_id"] = "12345";
    const std::vector<sio::Json> args{arg};
    for (auto _ : state) {
        auto text = sio::engine::encodePacket(
            {sio::engine::PacketType::Message, sio::socketio::encodeEvent("getDeviceId", args)});
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_EncodeEmit);

}  // namespace

BENCHMARK_MAIN();
