// The live timer channel's costs: decoding one tick, and the latency from the server's emit to
// the tick handler on loopback over websocket and over polling.
#include "bench_main.h"

#include "app/net/live_channel.h"
#include "app/net/timer_tick.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <chrono>

using namespace kavra;

static void BM_DecodeTick(benchmark::State& state) {
    const Json payload(std::string(R"({"timerBetTime": 20, "timerStatus": 1})"));
    for (auto _ : state) benchmark::DoNotOptimize(decodeTick(payload, TickPayload::TextOnly));
}
BENCHMARK(BM_DecodeTick);

namespace {

qint64 nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

}  // namespace

// One run of 1,000 ticks, 5 ms apart; reports median and 99th percentile in microseconds.
static void BM_TickLatency(benchmark::State& state, QStringList transports) {
    constexpr int kTicks = 1000;
    for (auto _ : state) {
        QProcess emitter;
        emitter.start("node", {QString(KAVRA_SOURCE_DIR) + "/bench/fixtures/tick_emitter.js",
                               "--count", QString::number(kTicks), "--interval-ms", "5"});
        if (!emitter.waitForReadyRead(10000)) {
            state.SkipWithError("tick emitter did not start (run npm ci in devserver/)");
            return;
        }
        const QByteArray line = emitter.readLine().trimmed();
        const QString url = "http://127.0.0.1:" + QString::fromLatin1(line.mid(5));

        SioChannelFactory factory{QUrl(url)};
        LiveOptions options;
        options.transports = transports;
        auto connection = factory.create(options);
        std::vector<double> latencies;
        bool done = false;
        connection->on("connect",
                       [&](const std::vector<Json>&) { connection->emitEvent("start"); });
        connection->on("zor_divi36", [&](const std::vector<Json>& args) {
            const qint64 received = nowUs();
            if (args.empty() || !decodeTick(args.front(), TickPayload::TextOnly)) return;
            const Json tick = Json::parse(args.front().get<std::string>());
            latencies.push_back(static_cast<double>(received - tick["sentAtUs"].get<qint64>()));
        });
        connection->on("done", [&](const std::vector<Json>&) { done = true; });
        connection->connect();
        QElapsedTimer guard;
        guard.start();
        while (!done && guard.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        connection->disconnect();
        emitter.terminate();
        emitter.waitForFinished(3000);
        state.counters["ticks"] = static_cast<double>(latencies.size());
        state.counters["median_us"] = percentile(latencies, 0.5);
        state.counters["p99_us"] = percentile(latencies, 0.99);
    }
}
BENCHMARK_CAPTURE(BM_TickLatency, websocket, QStringList{"websocket"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TickLatency, polling, QStringList{"polling"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    return runBenchmarks<QCoreApplication>(argc, argv);
}
