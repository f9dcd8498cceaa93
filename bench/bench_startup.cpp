// Time from process start to the first frame of the root view, offscreen, measured by starting
// the real program (which reports the moment its root view first paints).
#include "bench_main.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#ifndef KAVRA_BINARY
#error "KAVRA_BINARY must name the program"
#endif

static void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    double reportedTotal = 0;
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KAVRA_CONFIG", "/nonexistent/kavra.ini");
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(KAVRA_BINARY, {"--exit-after-first-frame"});
        p.waitForFinished(30000);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        const QByteArray out = p.readAllStandardOutput();
        const int at = out.indexOf("first-frame-ms ");
        if (at < 0) {
            state.SkipWithError("the program did not report a first frame");
            break;
        }
        reportedTotal += out.mid(at + 15).trimmed().toDouble();
    }
    state.counters["in_process_ms"] =
        benchmark::Counter(reportedTotal / std::max<double>(1, state.iterations()));
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int main(int argc, char** argv) {
    return runBenchmarks<QCoreApplication>(argc, argv);
}
