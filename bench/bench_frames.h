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
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "platform/fake/fake_timers.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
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

// The floor under a frame's time: one blit of a cached picture of the frame's size.
inline void blitFloor(benchmark::State& state, const QPixmap& picture) {
    QImage img(picture.size(), QImage::Format_ARGB32_Premultiplied);
    FrameTimes times;
    for (auto _ : state) {
        times.begin();
        QPainter p(&img);
        p.drawPixmap(0, 0, picture);
        p.end();
        times.end();
    }
    if (img.isNull() || img.pixel(img.width() / 2, img.height() / 2) == 0)
        return state.SkipWithError("the blit drew nothing");
    times.report(state);
}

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

// Runs a blocking event loop on real time for `seconds` (the process sleeps between events, as
// the real program does) and returns the process CPU used as a percentage of one core. The fake
// timers' virtual time follows the wall clock: a pump sleeps until the next of them falls due,
// so the process wakes as often as real timers would wake it, no more. `everySecond` runs once
// a second (the server's tick).
inline double idleCpuPercent(int seconds, FakeTimers& timers,
                             const std::function<void()>& everySecond) {
    QElapsedTimer wall;
    wall.start();
    qint64 pumped = 0;
    const double cpu0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    QTimer pump;
    pump.setSingleShot(true);
    pump.setTimerType(Qt::PreciseTimer);
    const auto rearm = [&] {
        const std::optional<qint64> due = timers.nextDue();
        const qint64 wait = due ? *due - timers.now() : 1000;
        pump.start(static_cast<int>(std::clamp<qint64>(wait, 1, 1000)));
    };
    QObject::connect(&pump, &QTimer::timeout, [&] {
        const qint64 now = wall.elapsed();
        timers.advance(now - pumped);
        pumped = now;
        rearm();
    });
    rearm();
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        everySecond();
        rearm();  // the tick may have started timers of its own
    });
    ticks.start(1000);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    return 100.0 * cpu / static_cast<double>(wall.elapsed());
}

}  // namespace kavra::bench
