#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <type_traits>
#include <vector>

// CI runs every benchmark once with KAVRA_BENCH_SMOKE=1 to prove it still does its work; the
// benchmarks whose size is fixed (a number of program starts, of ticks) then do a small amount
// of it. The figures of such a run are not meant to be read.
inline bool benchSmokeRun() {
    const char* v = std::getenv("KAVRA_BENCH_SMOKE");
    return v != nullptr && *v != '\0' && *v != '0';
}

// Runs the benchmarks chosen on the command line. A benchmark that could not verify its work
// reports an error (SkipWithError); the program then exits with 1, so that a broken benchmark
// fails CI instead of printing a figure. (Google Benchmark itself exits with 0 either way.)
inline int runBenchmarksFailingOnError() {
    struct ErrorAwareReporter : benchmark::ConsoleReporter {
        using benchmark::ConsoleReporter::ConsoleReporter;
        bool failed = false;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs) failed = failed || run.error_occurred;
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                     : benchmark::ConsoleReporter::OO_None);
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed || ran == 0 ? 1 : 0;
}

// The main of every benchmark program that needs Qt: a Qt application of the given kind
// (widgets render offscreen), then Google Benchmark with the command line.
template <typename QtApp>
int runBenchmarks(int argc, char** argv) {
    if constexpr (std::is_base_of_v<QGuiApplication, QtApp>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return runBenchmarksFailingOnError();
}
