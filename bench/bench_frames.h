#pragma once

// What the screen benchmarks share: frame timing (wall and CPU of the painting thread), the
// process CPU while a screen idles on real time, resident memory, and a paint counter that
// proves frames were really painted.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <vector>

namespace kavra::bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double cpuMs(clockid_t which) {
    timespec ts{};
    clock_gettime(which, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Wall and CPU time of each frame; the CPU figure shows what a loaded machine hides in the wall
// figure.
struct FrameTimes {
    std::vector<double> wall, cpu;
    QElapsedTimer clock;
    double cpuStart = 0;
    void begin() {
        clock.start();
        cpuStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    }
    void end() {
        wall.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
    }
    void report(benchmark::State& state) const {
        state.counters["median_ms"] = median(wall);
        state.counters["median_cpu_ms"] = median(cpu);
        state.SetItemsProcessed(state.iterations());
    }
};

inline long rssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Counts the paints the widgets it watches receive.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Runs the event loop on real time for `seconds`, advancing the fake timers with the wall clock
// every 5 ms and calling `everySecond` once a second (the server's tick), and returns the
// process CPU used as a percentage of one core.
inline double idleCpuPercent(int seconds, const std::function<void(qint64 ms)>& advanceTimers,
                             const std::function<void()>& everySecond) {
    QElapsedTimer wall;
    wall.start();
    qint64 pumped = 0;
    const double cpu0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [&] {
        const qint64 now = wall.elapsed();
        advanceTimers(now - pumped);
        pumped = now;
    });
    pump.start(5);
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, everySecond);
    ticks.start(1000);
    // A real event loop that sleeps between events (processEvents with a time limit would spin,
    // and the figure would be the benchmark's own polling).
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    return 100.0 * cpu / static_cast<double>(wall.elapsed());
}

}  // namespace kavra::bench
