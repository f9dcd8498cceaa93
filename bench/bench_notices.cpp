// Showing and removing 1,000 notices: a guard against pathologically slow overlays.
#include "bench_main.h"

#include "support/test_app.h"

#include <benchmark/benchmark.h>
#include <QApplication>

static void BM_ThousandNotices(benchmark::State& state) {
    kavra::test::TestApp t(QSize(1920, 1080));
    t.start();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            kavra::Utils::show(QStringLiteral("Notice %1").arg(i), t.ctx());
            kavra::Utils::showImage(QStringLiteral("assets/timer_36/bet_accepted.png"), t.ctx());
            t.timers.advance(10);
        }
        t.timers.advance(kavra::Notices::kDurationMs);
        QCoreApplication::processEvents();  // lets the removed boxes go
    }
}
BENCHMARK(BM_ThousandNotices)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
