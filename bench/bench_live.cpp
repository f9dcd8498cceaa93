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

// The payload is a JSON string that holds the tick's text, not a parsed object, matching the form
// BM_TickLatency's handler reads. It is built once, before the loop, so its construction is not in
// the figure.
static void BM_DecodeTick(benchmark::State& state) {
    const Json payload(std::string(R"({"timerBetTime": 20, "timerStatus": 1})"));
    int64_t decoded = 0;
    for (auto _ : state) {
        const std::optional<TimerTick> tick = decodeTick(payload, TickPayload::TextOnly);
        benchmark::DoNotOptimize(tick);
        // The values are compared too, so a tick decoded to other numbers leaves the count short
        // and the run ends in an error.
        if (tick && *tick == TimerTick{20, 1}) ++decoded;
    }
    if (decoded != state.iterations()) state.SkipWithError("the tick did not decode");
}
BENCHMARK(BM_DecodeTick);

namespace {

// Wall clock rather than a steady one, because the reading is subtracted from a stamp carried in
// the tick, and steady clocks of two processes need not share an epoch.
qint64 nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes its own copy to sort, so the caller's order stays. The index is cut down, not
// interpolated: with 1,000 values, p = 0.99 gives 989.01 and so element 989. p must lie within 0
// to 1.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

}  // namespace

// One run of 1,000 ticks (100 in a smoke run), 5 ms apart; reports median and 99th percentile
// in microseconds. The figures are reported only when every tick sent arrived and the emitter
// said it was done.
static void BM_TickLatency(benchmark::State& state, QStringList transports) {
    const int kTicks = benchSmokeRun() ? 100 : 1000;
    // 1,000 ticks 5 ms apart need about 5 s, so this bound ends only a run that has stalled.
    constexpr int kGuardMs = 60000;
    for (auto _ : state) {
        QProcess emitter;
        emitter.start("node", {QString(KAVRA_SOURCE_DIR) + "/bench/fixtures/tick_emitter.js",
                               "--count", QString::number(kTicks), "--interval-ms", "5"});
        // Every exit after the start goes through here. The last wait collects the process after a
        // kill.
        const auto stopEmitter = [&] {
            emitter.terminate();
            if (!emitter.waitForFinished(3000)) emitter.kill();
            emitter.waitForFinished(3000);
        };
        QElapsedTimer startup;
        startup.start();
        // Waits for a whole line, in short slices so that an emitter that has already exited ends
        // the wait before the 10 s are up.
        while (!emitter.canReadLine() && startup.elapsed() < 10000 &&
               emitter.state() != QProcess::NotRunning)
            emitter.waitForReadyRead(200);
        if (!emitter.canReadLine()) {
            stopEmitter();
            state.SkipWithError("tick emitter did not start (run npm ci in devserver/)");
            return;
        }
        const QByteArray line = emitter.readLine().trimmed();
        bool portOk = false;
        // "PORT 4000" gives 4000; any other line leaves portOk false.
        const int port = line.startsWith("PORT ") ? line.mid(5).toInt(&portOk) : 0;
        if (!portOk || port <= 0 || port > 65535) {
            stopEmitter();
            state.SkipWithError(("tick emitter printed no port: " + line.toStdString()).c_str());
            return;
        }
        const QString url = "http://127.0.0.1:" + QString::number(port);

        SioChannelFactory factory{QUrl(url)};
        LiveOptions options;
        options.transports = transports;
        auto connection = factory.create(options);
        std::vector<double> latencies;
        bool done = false;
        connection->on("connect",
                       [&](const std::vector<Json>&) { connection->emitEvent("start"); });
        connection->on("zor_divi36", [&](const std::vector<Json>& args) {
            // Read before decoding, so the parsing below does not count as latency.
            const qint64 received = nowUs();
            // A tick dropped here shows up later as a count mismatch.
            if (args.empty() || !decodeTick(args.front(), TickPayload::TextOnly)) return;
            const Json tick = Json::parse(args.front().get<std::string>());
            latencies.push_back(static_cast<double>(received - tick["sentAtUs"].get<qint64>()));
        });
        connection->on("done", [&](const std::vector<Json>&) { done = true; });
        connection->connect();
        QElapsedTimer guard;
        guard.start();
        while (!done && guard.elapsed() < kGuardMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The handlers refer to latencies and done, which are destroyed before connection, so it
        // is closed while both still exist.
        connection->disconnect();
        stopEmitter();
        if (!done) {
            state.SkipWithError(("the emitter did not finish within the guard; " +
                                 std::to_string(latencies.size()) + " ticks received")
                                    .c_str());
            return;
        }
        // Done alone is not enough: 999 of 1,000 ticks is an error, not a slightly thinner sample.
        if (latencies.size() != static_cast<size_t>(kTicks)) {
            state.SkipWithError(("received " + std::to_string(latencies.size()) + " of " +
                                 std::to_string(kTicks) + " ticks")
                                    .c_str());
            return;
        }
        state.counters["ticks"] = static_cast<double>(latencies.size());
        state.counters["median_us"] = percentile(latencies, 0.5);
        state.counters["p99_us"] = percentile(latencies, 0.99);
    }
}
// The counters are assigned, not summed, so with more iterations only the last would be reported.
BENCHMARK_CAPTURE(BM_TickLatency, websocket, QStringList{"websocket"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TickLatency, polling, QStringList{"polling"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// QProcess and the event processing need an application object; nothing is drawn, so the core one
// is enough.
int main(int argc, char** argv) {
    return runBenchmarks<QCoreApplication>(argc, argv);
}
