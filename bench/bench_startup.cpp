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

namespace {
// A start and a quit take well under a second; a program still running after this hangs.
constexpr int kExitBoundMs = 30000;
}  // namespace

// Each iteration must end with the program's own normal exit with status 0 after it reported its
// first frame; a crash after the frame, a hang or a failed start is an error, not a figure.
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
        const bool exited = p.waitForFinished(kExitBoundMs);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!exited) {
            const bool started = p.state() != QProcess::NotRunning;
            p.kill();
            p.waitForFinished(3000);
            state.SkipWithError(started ? "the program did not exit within the bound"
                                        : "the program did not start");
            return;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            const std::string what =
                p.exitStatus() == QProcess::CrashExit
                    ? "the program crashed (" + p.errorString().toStdString() + ")"
                    : "the program exited with status " + std::to_string(p.exitCode());
            state.SkipWithError(what.c_str());
            return;
        }
        const QByteArray out = p.readAllStandardOutput();
        const int at = out.indexOf("first-frame-ms ");
        bool ok = false;
        const double reported =
            at < 0 ? 0 : out.mid(at + 15).split('\n').front().trimmed().toDouble(&ok);
        if (!ok || reported <= 0) {
            state.SkipWithError("the program did not report a first frame");
            return;
        }
        reportedTotal += reported;
    }
    state.counters["in_process_ms"] =
        benchmark::Counter(reportedTotal / std::max<double>(1, state.iterations()));
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchSmokeRun() ? 1 : 10);

int main(int argc, char** argv) {
    return runBenchmarks<QCoreApplication>(argc, argv);
}
