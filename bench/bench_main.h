#pragma once

#include <benchmark/benchmark.h>
#include <QByteArray>
#include <QGuiApplication>
#include <type_traits>

// The main of every benchmark program: a Qt application of the given kind (widgets render
// offscreen), then Google Benchmark with the command line.
template <typename QtApp>
int runBenchmarks(int argc, char** argv) {
    if constexpr (std::is_base_of_v<QGuiApplication, QtApp>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
